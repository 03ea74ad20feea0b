/*
 * Builds a self-contained HTML page for a named view and opens it in the workspace. prepare()
 * reads the view's script and stylesheet as UTF-8 and checks the private output folder. write()
 * saves the data file, renders the cached template with paths and inlined copies of style, script
 * and data, and saves the page. open() chains the two and hands the page's file URL to Workspace.
 * A mutex serializes writes.
 */
#include "platform/BrowserPage.h"

#include "base/PrivateFiles.h"
#include "platform/Workspace.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

namespace solvandra {

namespace {

// Gives nothing both when the file cannot be opened and when its bytes are not valid UTF-8, so a
// damaged resource counts as missing.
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
    // Example: a string "</script>" inside the script becomes "<\/script>", which no longer closes
    // the element.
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

std::variant<BrowserPage::Prepared, BrowserPage::Problem> BrowserPage::prepare() const
{
    const auto script = lookup_(name_, "js");
    const auto styles = lookup_(name_, "css");
    // The page carries its style, script and data itself, so that a copy saved or sent elsewhere
    // shows the same without the installed resources.
    const auto scriptText = script ? readUtf8(*script) : std::nullopt;
    const auto styleText = styles ? readUtf8(*styles) : std::nullopt;
    // A missing or unreadable file gives the same failure for either one, before anything is
    // written.
    if (!scriptText || !styleText)
        return Problem{
            Failure::missingJSAndCSS,
            QString("The page\u2019s \u201C%1.js\u201D or \u201C%1.css\u201D is missing: install Solvandra again.")
                .arg(name_)};
    const auto folder = PrivateFiles::directory(files_.folder);
    // A folder that PrivateFiles refuses is reported as the failure to write the data file, the
    // first thing written there.
    if (!folder)
        return Problem{Failure::unableToWriteShortcutDataJS,
                       QString("\u201Csolvandra/%1\u201D in your cache folder is not a private folder of yours.")
                           .arg(files_.folder)};
    return Prepared{*folder, *script, *styles, *scriptText, *styleText};
}

std::variant<QString, BrowserPage::Problem> BrowserPage::write(const Prepared& prepared, const std::string& data,
                                                               std::map<std::string, std::string> values)
{
    // One write at a time, since the template cache and the two files in the shared folder would
    // otherwise interleave.
    std::lock_guard lock(writing_);
    QString reason;
    const QString dataPath = prepared.folder + "/" + files_.dataFile;
    // The data file holds files_.dataPrefix followed by the data, the same text that is inlined
    // below.
    if (!PrivateFiles::writePrivate(prepared.folder, files_.dataFile,
                                    files_.dataPrefix.toUtf8() + QByteArray::fromStdString(data), &reason))
        return Problem{Failure::unableToWriteShortcutDataJS, reason};

    // The template is looked up and parsed on the first write only. A missing or undecodable file
    // is cached as an empty inner optional, so later writes fail without reading it again.
    if (!template_) {
        const auto page = lookup_(name_, "html");
        const auto text = page ? readUtf8(*page) : std::nullopt;
        template_ = text ? std::optional<Template>(Template(text->toStdString())) : std::nullopt;
    }
    if (!*template_ || !(*template_)->isValid())
        return Problem{
            Failure::unableToRenderTemplateHTML,
            QString("The page template \u201C%1.html\u201D is missing or broken: install Solvandra again.").arg(name_)};
    values["cssFile"] = prepared.stylePath.toStdString();
    values["scriptFile"] = prepared.scriptPath.toStdString();
    // The data is referred to by a fully encoded file URL, while the style and script are passed
    // as plain paths.
    values["dataFile"] = QUrl::fromLocalFile(dataPath).toString(QUrl::FullyEncoded).toStdString();
    values["inlineStyle"] = inlineText(prepared.style).toStdString();
    values["inlineScript"] = inlineText(prepared.script).toStdString();
    values["inlineData"] = files_.dataPrefix.toStdString() + inlineData(data);
    const std::string rendered = (*template_)->render(values);

    if (!PrivateFiles::writePrivate(prepared.folder, files_.pageFile, QByteArray::fromStdString(rendered), &reason))
        return Problem{Failure::unableToSaveHTML, reason};
    return prepared.folder + "/" + files_.pageFile;
}

std::optional<BrowserPage::Failure> BrowserPage::open(const std::string& data,
                                                      std::map<std::string, std::string> values, QString* reason)
{
    const auto fail = [&](const Problem& problem) {
        if (reason)
            *reason = problem.reason;
        return problem.failure;
    };
    const auto prepared = prepare();
    if (const auto* problem = std::get_if<Problem>(&prepared))
        return fail(*problem);
    const auto written = write(std::get<Prepared>(prepared), data, std::move(values));
    if (const auto* problem = std::get_if<Problem>(&written))
        return fail(*problem);
    Workspace::shared().open(QUrl::fromLocalFile(std::get<QString>(written)));
    return std::nullopt;
}

} // namespace solvandra
