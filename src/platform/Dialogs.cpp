#include "platform/Dialogs.h"

#include <cstdio>

namespace rotamond {
namespace {

// Used until an implementation is installed: answers every question with "cancel" and
// writes messages to standard error, so nothing modal ever blocks.
class HeadlessDialogs final : public Dialogs
{
public:
    QString getSaveFileName(QWidget *, const QString &, const QString &) override { return {}; }
    void message(QWidget *, const QString &text) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    int execModal(QDialog *) override { return 0; }
    bool pageSetup(QPrinter *) override { return false; }
    bool printDialog(QPrinter *, QWidget *) override { return false; }
    int progressDelay() const override { return -1; }
};

HeadlessDialogs headless;
Dialogs *installed = nullptr;

} // namespace

void Dialogs::messageWithDetails(QWidget *parent, const QString &text, const QString &details)
{
    message(parent, details.isEmpty() ? text : text + u'\n' + details);
}

Dialogs &Dialogs::instance()
{
    return installed ? *installed : headless;
}

void Dialogs::install(Dialogs *dialogs)
{
    installed = dialogs;
}

} // namespace rotamond
