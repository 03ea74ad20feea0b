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

// Text that goes inside a <script> or <style> element of the page: nothing in it may end the
// element early or open an HTML comment there. "<\/" means "</" to a script's strings and to CSS.
QString inlineText(QString text)
{
    text.replace(QLatin1String("</"), QLatin1String("<\\/"));
    text.replace(QLatin1String("<!--"), QLatin1String("<\\!--"));
    return text;
}

// JSON data inside a <script> element: "<" appears only inside its strings, where "\u003c" is the
// same character, so no text of the data (a palette's name) can close the element.
std::string inlineData(const std::string& json)
{
    std::string escaped;
    escaped.reserve(json.size());
    for (char c : json) {
        if (c == '<')
            escaped += "\\u003c";
        else
            escaped += c;
    }
    return escaped;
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
    // The page carries its style, script and data itself, so that a copy saved or sent elsewhere
    // shows the same without the installed resources.
    const auto scriptText = readUtf8(*script);
    const auto styleText = readUtf8(*styles);
    if (!scriptText || !styleText)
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
    values["inlineStyle"] = inlineText(*styleText).toStdString();
    values["inlineScript"] = inlineText(*scriptText).toStdString();
    values["inlineData"] = files_.dataPrefix.toStdString() + inlineData(data);
    const std::string rendered = (*template_)->render(values);

    const QString pagePath = *folder + "/" + files_.pageFile;
    if (!PrivateFiles::writeAtomically(pagePath, QByteArray::fromStdString(rendered)))
        return Failure::unableToSaveHTML;
    Workspace::shared().open(QUrl::fromLocalFile(pagePath));
    return std::nullopt;
}

} // namespace solvandra
