#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"
#include "tools/frame/FrameSheet.h"

#include <QPointer>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace solvandra {

class FrameStore;

// The save-preset dialog: a question, the name field and Cancel and Save. Save works only for a
// valid name, Return in the field saves, and Cancel keeps the typed name for next time.
class SavePresetView : public EnvironmentView {
public:
    SavePresetView(const ViewEnvironment& environment, FrameStore& store, QWidget* parent = nullptr);

    QLabel* question() const { return question_; }
    QLineEdit* nameField() const { return nameField_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* saveButton() const { return saveButton_; }

    void cancel();
    void save();

protected:
    void paintEvent(QPaintEvent* event) override;
    void environmentDidChange() override;

private:
    FrameStore& store_;
    QLabel* question_;
    QLineEdit* nameField_;
    QPushButton* cancelButton_;
    QPushButton* saveButton_;
    std::vector<Cancellable> subscriptions_;
};

// The sheet of the save-preset dialog. Escape leaves it open (the application's Escape closes
// tool windows only); Ctrl+period cancels.
class SavePresetSheet : public FrameSheet {
public:
    SavePresetSheet(const ViewEnvironment& environment, FrameStore& store, QWidget* frameWindow);

    SavePresetView* view() const { return view_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SavePresetView* view_;
};

} // namespace solvandra
