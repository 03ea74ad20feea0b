#pragma once

#include <QHBoxLayout>
#include <QVBoxLayout>

class QWidget;

namespace solvandra {

// A view's own layout without margins, its children packed from the leading edge: a column
// from the top, a row centred vertically.
QVBoxLayout* column(QWidget* view, int spacing);
QHBoxLayout* row(QWidget* view, int spacing);

} // namespace solvandra
