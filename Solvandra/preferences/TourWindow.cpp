#include "preferences/TourWindow.h"


#include <QCloseEvent>

namespace solvandra {

TourStore::TourStore(TourTab tab) { this->tab = tab; }

TourWindow::TourWindow(std::unique_ptr<TourStore> store, ToolBoxStore& toolBox)
    : PlaceholderAppWindow("Welcome Tour", store->tab.get() == TourTab::welcome ? "Welcome" : "What's New",
                           store->isActive),
      store_(std::move(store)),
      toolBox_(toolBox)
{
}

TourWindow::~TourWindow() = default;

void TourWindow::closeEvent(QCloseEvent* event)
{
    FloatingWindow::closeEvent(event);
    toolBox_.isTourOpen = false;
}

} // namespace solvandra
