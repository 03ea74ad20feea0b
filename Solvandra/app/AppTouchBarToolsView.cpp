/*
 * Builds the tool row shown in the Touch Bar. It makes one toggle per tool type, each bound to
 * whether the store has an instance of that type open. Then come the palette and shortcut-viewer
 * toggles, bound directly to the store's flags, with flexible space on both sides of that pair.
 */
#include "app/AppTouchBarToolsView.h"

#include "SolvandraTool/ToolMetadata.h"
#include "SolvandraTool/ToolBoxStore.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarToggle.h"

#include <QHBoxLayout>

namespace solvandra {

AppTouchBarToolsView::AppTouchBarToolsView(ToolBoxStore& store, QWidget* parent) : TouchBarItemView(parent)
{
    // The environment is read once and shared by every toggle made here.
    const ViewEnvironment env = environment();
    auto* row = makeRow(4);
    ToolBoxStore* source = &store;
    for (auto type : allCases<ToolType>()) {
        const auto& metadata = ToolMetadata::of(type);
        // The getter is computed on each read: true while the type's list in toolMap is not empty.
        // Setting true opens one instance; setting false calls closeTool for the type.
        auto isOn = binding<bool>([source, type] { return !source->toolMap().at(type).empty(); },
                                  [source, type](const bool& on) {
                                      if (on)
                                          source->openTool(type);
                                      else
                                          source->closeTool(type);
                                  });
        auto* toggle =
            new TouchBarToggle(env, std::move(isOn), nullptr, new touchbar::Image(metadata.icon, QSizeF(24, 24), 16));
        toggle->setAccessibleName(metadata.title);
        // Kept by type so toolToggle can hand the toggle out later.
        tools_[type] = toggle;
        row->addWidget(toggle, 0, Qt::AlignVCenter);
    }
    touchbar::addFlexibleSpace(row, 16);
    // Unlike the tool toggles, these bind straight to stored flags on the store.
    palette_ =
        new TouchBarToggle(env, Binding<bool>::to(store.isPaletteOpen), nullptr, new touchbar::Text("Palette", 8));
    palette_->setAccessibleName("Palette");
    shortcuts_ = new TouchBarToggle(env, Binding<bool>::to(store.isShortcutViewerOpen), nullptr,
                                    new touchbar::Text("Shortcuts", 8));
    shortcuts_->setAccessibleName("Shortcuts");
    row->addWidget(palette_, 0, Qt::AlignVCenter);
    row->addWidget(shortcuts_, 0, Qt::AlignVCenter);
    touchbar::addFlexibleSpace(row, 16);
    // The tool toggles' state is derived rather than stored, so the view follows the store's
    // change signal to see openings and closings made elsewhere.
    follow(store.objectWillChange);
}

} // namespace solvandra
