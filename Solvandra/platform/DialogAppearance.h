#pragma once

#include <QPalette>

#include <optional>

class QWidget;

namespace solvandra {

// The colours of the stock dialogs the application shows (alerts, file panels): those of the
// application's own light or dark theme, which whoever owns the theme hands in, rather than the
// desktop's. Without a palette the dialogs keep the desktop's.
class DialogAppearance {
public:
    DialogAppearance() = delete;

    static void setPalette(std::optional<QPalette> palette);
    static const std::optional<QPalette>& palette();
    // Gives a dialog about to show the palette, when there is one.
    static void apply(QWidget& dialog);
};

} // namespace solvandra
