#pragma once

#include <QPalette>
#include <QWidget>

namespace solvandra {

struct BaseColorTheme;
class FrameStore;
enum class VisibleDialogType;

// A dialog of the frame window shown as a sheet: over that window, at its top edge, blocking that
// window alone, as large as its view. Closing it by any means ends the dialog.
class FrameSheet : public QWidget {
public:
    // Places the sheet centred on the top edge of its window.
    void position();

protected:
    FrameSheet(FrameStore& store, VisibleDialogType dialog, const QString& title, QWidget* frameWindow);

    // Shows the dialog's view, made without a parent, as the sheet's content.
    void host(QWidget* view);

    void closeEvent(QCloseEvent* event) override;

private:
    FrameStore& store_;
    VisibleDialogType dialog_;
};

// The sheets' views draw the same rounded panel, and show disabled text alike.
void paintSheetPanel(QWidget& view, const BaseColorTheme& colors);
QPalette sheetPalette(const BaseColorTheme& colors);

} // namespace solvandra
