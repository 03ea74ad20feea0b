/*
 * Builds the collapsed colour group as one row of two touch-bar buttons. The format button's text
 * is produced by a lambda calling formatTitle, and its press runs the caller's action. The add
 * button shows the store's current colour (a swatch left empty when there is none) and sends the
 * add-colour shortcut to the store. The view follows the store's objectWillChange until its
 * destructor stops it.
 */
#include "tools/lens/ColorButtonView.h"

#include "tools/lens/LensStore.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarContent.h"

#include <QHBoxLayout>

namespace solvandra {

ColorButtonView::ColorButtonView(std::shared_ptr<LensStore> store, std::function<void()> action, QWidget* parent)
    : TouchBarItemView(parent), store_(std::move(store))
{
    const ViewEnvironment env = environment();
    format_ = new TouchBarButton(env, new touchbar::Text([this] { return formatTitle(); }, 8), std::move(action));
    format_->setAccessibleName("Color Format");
    // The lambdas capture the raw store pointer; store_ keeps the store alive for as long as this
    // view lives.
    LensStore* lens = store_.get();
    const auto shown = [lens]() -> std::optional<QColor> {
        const auto& color = lens->color().get();
        return color ? std::optional(color->qColor()) : std::nullopt;
    };
    auto* addLabel =
        touchbar::row({new touchbar::Swatch(shown, QSizeF(16, 16)), new touchbar::Image("plus", QSizeF(14, 14))}, 6, 8);
    add_ = new TouchBarButton(env, addLabel, [lens] { lens->handleShortcut(LensStore::ShortcutAction::addColor); });
    add_->setAccessibleName("Add Color");
    auto* row = makeRow(6);
    row->addWidget(format_, 0, Qt::AlignVCenter);
    row->addWidget(add_, 0, Qt::AlignVCenter);
    follow(store_->objectWillChange);
}

ColorButtonView::~ColorButtonView() { stopFollowing(); }

QString ColorButtonView::formatTitle() const { return description(store_->colorFormat.get()); }

} // namespace solvandra
