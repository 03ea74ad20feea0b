#pragma once

#include "keyboard/HotKeys.h"

#include <QLineEdit>

#include <functional>
#include <optional>

namespace solvandra {

// The control that shows a hot key and lets the user record a new one or clear it. Clicking it
// starts recording, and so do Space and Return once Tab has brought the focus to it: the next key
// pressed with command, option or control (or a function key alone) becomes the hot key, unless
// another tool or another application already has it; Backspace or Delete clears it; Escape or
// leaving the field keeps the old one. A recording started from the keyboard keeps the focus when
// it ends, so Tab goes on from the field. The hot key is stored and applied at once; onChange,
// when given, hears of it too.
// While recording, every global hot key is paused so the field receives any combination.
class HotKeyRecorder : public QLineEdit {
public:
    using ChangeHandler = std::function<void(const std::optional<HotKeyShortcut>&)>;

    explicit HotKeyRecorder(HotKeyName name, ChangeHandler onChange = {}, QWidget* parent = nullptr);
    ~HotKeyRecorder() override;

    bool isRecording() const { return recording_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setRecording(bool recording);
    // Ends a recording: the focus stays where the keyboard brought it, and goes otherwise.
    void finishRecording();
    void store(const std::optional<HotKeyShortcut>& shortcut);
    // Stores a recorded combination unless it cannot work: another tool's hot key, or one that
    // another application holds. Then the old hot key stays and an alert says why.
    void record(const HotKeyShortcut& shortcut);
    // Shows the stored hot key; empty (the placeholder) when there is none.
    void showStored();

    HotKeyName name_;
    ChangeHandler onChange_;
    bool recording_ = false;
    bool startedByKeyboard_ = false;
};

} // namespace solvandra
