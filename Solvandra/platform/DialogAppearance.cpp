/*
 * Keeps one process-wide optional palette in a function-local static, shared by every dialog that
 * asks for it.
 */
#include "platform/DialogAppearance.h"

#include <QWidget>

namespace solvandra {

namespace {

std::optional<QPalette>& current()
{
    static std::optional<QPalette> palette;
    return palette;
}

} // namespace

void DialogAppearance::setPalette(std::optional<QPalette> palette) { current() = std::move(palette); }

const std::optional<QPalette>& DialogAppearance::palette() { return current(); }

void DialogAppearance::apply(QWidget& dialog)
{
    // With no palette set the dialog is left untouched, so it keeps whatever palette it already
    // had.
    if (current())
        dialog.setPalette(*current());
}

} // namespace solvandra
