#pragma once

namespace solvandra {

class Theme;

// What a view reads from the window around it: the theme, whether the window is the active one
// and whether the view may be used. Each window's root view fills it in and hands it down to every
// view explicitly; views keep no global fallback.
struct ViewEnvironment {
    Theme* theme = nullptr;
    bool isWindowActive = false; // false where no window has set it
    bool isEnabled = true;
    // Whether the window's controls take the keyboard focus (Tab, Space, Return): windows used
    // with the keyboard like any dialog. The tools' own windows leave it off and keep every key
    // for their shortcuts.
    bool takesKeyboardFocus = false;

    ViewEnvironment windowActive(bool active) const
    {
        ViewEnvironment copy = *this;
        copy.isWindowActive = active;
        return copy;
    }

    ViewEnvironment keyboardFocus(bool takes = true) const
    {
        ViewEnvironment copy = *this;
        copy.takesKeyboardFocus = takes;
        return copy;
    }

    // The environment of a subtree that is disabled when `disabled` is true; a subtree of a
    // disabled view stays disabled.
    ViewEnvironment disabled(bool disabled = true) const
    {
        ViewEnvironment copy = *this;
        copy.isEnabled = isEnabled && !disabled;
        return copy;
    }

    bool operator==(const ViewEnvironment&) const = default;
};

} // namespace solvandra
