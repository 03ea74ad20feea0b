#include "platform/BrowserPage.h"

#include "platform/PrivateFiles.h"
#include "platform/Workspace.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

namespace solvandra {

namespace {

std::optional<QString> readUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(file.readAll());
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

BrowserPage::BrowserPage(QString name, Files files, ResourceLookup lookup)
    : name_(std::move(name)), files_(std::move(files)), lookup_(std::move(lookup))
{
}

std::optional<BrowserPage::Failure> BrowserPage::open(const std::string& data, std::map<std::string, std::string> values)
{
    const auto script = lookup_(name_, "js");
    const auto styles = lookup_(name_, "css");
    if (!script || !styles)
        return Failure::missingJSAndCSS;

    const auto folder = PrivateFiles::directory(files_.folder);
    if (!folder)
        return Failure::unableToWriteShortcutDataJS;
    const QString dataPath = *folder + "/" + files_.dataFile;
    if (!PrivateFiles::writeAtomically(dataPath, files_.dataPrefix.toUtf8() + QByteArray::fromStdString(data)))
        return Failure::unableToWriteShortcutDataJS;

    if (!template_) {
        const auto page = lookup_(name_, "html");
        const auto text = page ? readUtf8(*page) : std::nullopt;
        template_ = text ? std::optional<Template>(Template(text->toStdString())) : std::nullopt;
    }
    if (!*template_ || !(*template_)->isValid())
        return Failure::unableToRenderTemplateHTML;
    values["cssFile"] = styles->toStdString();
    values["scriptFile"] = script->toStdString();
    values["dataFile"] = QUrl::fromLocalFile(dataPath).toString(QUrl::FullyEncoded).toStdString();
    const std::string rendered = (*template_)->render(values);

    const QString pagePath = *folder + "/" + files_.pageFile;
    if (!PrivateFiles::writeAtomically(pagePath, QByteArray::fromStdString(rendered)))
        return Failure::unableToSaveHTML;
    Workspace::shared().open(QUrl::fromLocalFile(pagePath));
    return std::nullopt;
}

} // namespace solvandra
