/*
 * Each fake below makes itself the shared (for the pasteboard, general) instance when built and
 * clears that slot when destroyed, so a test keeps one on the stack while the code under test
 * reaches it through the usual accessor. Destroying any one of a kind clears the slot, even if
 * another of that kind was built later. The fakes record calls in public fields for the test to
 * read, and answer from values the test sets beforehand. The alert and the file panels take queued
 * answers front first, and the workspace returns one fixed result.
 */
#pragma once

// Recording fakes of the desktop services, installed for the lifetime of the fake.
#include "platform/Alert.h"
#include "platform/FilePanels.h"
#include "platform/Pasteboard.h"
#include "platform/SoftwareUpdater.h"
#include "platform/Workspace.h"

#include <QBuffer>

#include <deque>
#include <vector>

namespace solvandra::test {

class FakePasteboard final : public Pasteboard {
public:
    FakePasteboard() { Pasteboard::setGeneral(this); }
    ~FakePasteboard() override { Pasteboard::setGeneral(nullptr); }
    // Writing one kind clears the other, so the pasteboard holds only its latest write:
    // writeString("a") then writePng(data) leaves text empty, png set and writes at 2.
    bool writeString(const QString& value) override
    {
        ++writes;
        text = value;
        png.clear();
        return true;
    }
    bool writePng(const QByteArray& data) override
    {
        ++writes;
        png = data;
        text.clear();
        return true;
    }
    QString string() const override { return text; }
    // Decodes the stored bytes as PNG, so after a string write (png cleared) this gives a null
    // image.
    QImage image() const override { return QImage::fromData(png, "PNG"); }

    QString text;
    QByteArray png;
    int writes = 0;
};

class FakeWorkspace final : public Workspace {
public:
    FakeWorkspace() { Workspace::setShared(this); }
    ~FakeWorkspace() override { Workspace::setShared(nullptr); }
    bool open(const QUrl& url) override
    {
        opened.push_back(url);
        return result;
    }
    std::vector<QUrl> opened;
    bool result = true;
};

class FakeAlert final : public Alert {
public:
    FakeAlert() { Alert::setShared(this); }
    ~FakeAlert() override { Alert::setShared(nullptr); }
    // Each modal records its content, whether or not an answer is queued.
    int runModal(const AlertContent& content) override
    {
        shown.push_back(content);
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<AlertContent> shown;
    std::deque<int> answers; // button indexes to answer with, in order; 0 when none is left
};

class FakeFilePanels final : public FilePanels {
public:
    FakeFilePanels() { FilePanels::setShared(this); }
    ~FakeFilePanels() override { FilePanels::setShared(nullptr); }
    std::optional<QString> save(const PanelOptions& options) override { return answer("save", options); }
    std::optional<QString> open(const PanelOptions& options) override { return answer("open", options); }
    std::optional<QString> chooseDirectory(const PanelOptions& options) override
    {
        return answer("directory", options);
    }

    struct Request {
        QString kind;
        PanelOptions options;
    };
    std::vector<Request> requests;
    std::deque<std::optional<QString>> answers; // nothing left: the user cancels

private:
    std::optional<QString> answer(const QString& kind, const PanelOptions& options)
    {
        requests.push_back({kind, options});
        // An empty queue and a queued nullopt both cancel, but only the nullopt is used up: with
        // answers {nullopt, "/a"}, three calls give nullopt, "/a", nullopt.
        if (answers.empty() || !answers.front()) {
            if (!answers.empty())
                answers.pop_front();
            return std::nullopt;
        }
        // Copy the text rather than the optional: GCC 12 misreads the optional's copy as uninitialised.
        const QString path = *answers.front();
        answers.pop_front();
        return path;
    }
};

class FakeSoftwareUpdater final : public SoftwareUpdater {
public:
    FakeSoftwareUpdater() { SoftwareUpdater::setShared(this); }
    ~FakeSoftwareUpdater() override { SoftwareUpdater::setShared(nullptr); }
    void checkForUpdates() override { ++checks; }
    int checks = 0;
};

} // namespace solvandra::test
