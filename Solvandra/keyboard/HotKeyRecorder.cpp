#include "keyboard/HotKeyRecorder.h"

#include "keyboard/EscapeKey.h"
#include "keyboard/QtKeyTranslation.h"
#include "platform/Alert.h"

#include <QKeyEvent>
#include <QWindow>

#include <utility>

namespace solvandra {

namespace {

constexpr std::uint16_t escapeKey = 53;
constexpr std::uint16_t deleteKeys[] = {51, 117};
// F1 to F20, which make a hot key without a modifier.
constexpr std::uint16_t functionKeys[] = {122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                          103, 111, 105, 107, 113, 106, 64, 79,  80,  90};

template <std::size_t N> bool contains(const std::uint16_t (&keys)[N], std::uint16_t key)
{
    for (auto each : keys) {
        if (each == key)
            return true;
    }
    return false;
}

} // namespace

HotKeyRecorder::HotKeyRecorder(HotKeyName name, ChangeHandler onChange, QWidget* parent)
    : QLineEdit(parent), name_(std::move(name)), onChange_(std::move(onChange))
{
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    setPlaceholderText("Record Shortcut");
    setContextMenuPolicy(Qt::NoContextMenu);
    // Recording pauses every hot key: it starts on a click or on Space or Return, never when the
    // window opens or Tab passes through.
    setFocusPolicy(Qt::StrongFocus);
    showStored();
}

HotKeyRecorder::~HotKeyRecorder() { setRecording(false); }

void HotKeyRecorder::keyPressEvent(QKeyEvent* event)
{
    const auto key = translateKeyEvent(*event);
    if (!recording_) {
        const bool activates =
            (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!activates) {
            event->ignore(); // the window's own keys (Escape closes it)
            return;
        }
        startedByKeyboard_ = true;
        setRecording(true);
        return;
    }
    if (!key || key->isModifierChange) {
        if (recording_ && key)
            setText(KeyCombo(key->modifierFlags & KeyCombo::modifierMask, std::nullopt).displayText());
        return;
    }
    const ModifierFlags modifiers = key->modifierFlags & KeyCombo::modifierMask;
    const bool hasModifier = modifiers & (modifier::command | modifier::option | modifier::control);
    if (!hasModifier && key->keyCode == escapeKey) {
        finishRecording();
        return;
    }
    if (!hasModifier && contains(deleteKeys, key->keyCode)) {
        store(std::nullopt);
        finishRecording();
        return;
    }
    // A plain key would take over typing everywhere; only combinations and function keys count.
    if (!hasModifier && !contains(functionKeys, key->keyCode))
        return;
    // Recording ends first: the other hot keys are taken again, so a combination that another
    // application holds shows up when this one is applied.
    finishRecording();
    record(HotKeyShortcut(key->keyCode, modifiers));
}

void HotKeyRecorder::finishRecording()
{
    if (startedByKeyboard_)
        setRecording(false);
    else
        clearFocus();
}

void HotKeyRecorder::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // A click on the field that kept the focus after a recording records again.
    if (hasFocus() && !recording_) {
        startedByKeyboard_ = false;
        setRecording(true);
    }
}

void HotKeyRecorder::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A click starts recording. Tab only passes through (Space or Return starts it then), and the
    // focus given back with the window (after an alert, on reopening) starts nothing.
    startedByKeyboard_ = false;
    if (event->reason() == Qt::MouseFocusReason || event->reason() == Qt::OtherFocusReason)
        setRecording(true);
}

void HotKeyRecorder::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setRecording(false);
}

void HotKeyRecorder::setRecording(bool recording)
{
    if (recording_ == recording)
        return;
    recording_ = recording;
    HotKeys::setPaused(recording);
    // Escape cancels the recording instead of closing the window.
    if (auto* handle = window()->windowHandle())
        keepOwnEscape(handle, recording);
    if (recording) {
        setPlaceholderText("Press Shortcut");
        clear();
    } else {
        setPlaceholderText("Record Shortcut");
        showStored();
    }
}

void HotKeyRecorder::store(const std::optional<HotKeyShortcut>& shortcut)
{
    HotKeys::setShortcut(name_.rawValue(), shortcut);
    if (onChange_)
        onChange_(shortcut);
}

void HotKeyRecorder::record(const HotKeyShortcut& shortcut)
{
    const QString name = name_.rawValue();
    QString reason;
    if (HotKeys::nameUsing(shortcut, name)) {
        reason = "It is already the hot key of another tool.";
    } else {
        const auto previous = HotKeys::getShortcut(name);
        if (HotKeys::setShortcut(name, shortcut) || !HotKeys::hasAction(name) || previous == shortcut) {
            showStored();
            if (onChange_)
                onChange_(shortcut);
            return;
        }
        HotKeys::setShortcut(name, previous);
        reason = "Another application already uses it.";
    }
    showStored();
    AlertContent content;
    content.messageText = shortcut.keyCombo().displayText() + " can't be used as a hot key";
    content.informativeText = reason + " The previous hot key stays; record another combination.";
    content.style = AlertStyle::informational;
    content.window = window();
    Alert::shared().runModal(content);
}

void HotKeyRecorder::showStored()
{
    const auto shortcut = HotKeys::getShortcut(name_);
    setText(shortcut ? shortcut->keyCombo().displayText() : QString());
}

} // namespace solvandra
