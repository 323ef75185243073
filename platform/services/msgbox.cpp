/*
 * Shows the program's message and input boxes, or hands them to an Answerer when one is installed.
 * MsgBox and InputBox fill in a default title, then either pass a Shown record to the current
 * answerer or show a Qt dialog that gives the active window back when it closes.
 * installScriptFromEnvironment builds a FileScript from the OSKAL_SCRIPT file and installs it.
 * FileScript answers each box from the next script line, logs it through logLine and ends the run
 * when the script and the boxes no longer match.
 */
#include "msgbox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace msgbox {

namespace {

// Not owned here; setAnswerer hands back the previous one so a caller can put it back.
Answerer *g_answerer = nullptr;

QString defaultTitle(const QString &title)
{
    if (!title.isEmpty())
        return title;
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Oskal") : name;
}

// Answers from the lines of OSKAL_SCRIPT and logs each box to OSKAL_SCRIPT_LOG.
class FileScript : public Answerer
{
public:
    FileScript(std::deque<QString> lines, QString logPath) : m_lines(std::move(lines)), m_logPath(std::move(logPath)) {}

    Answer answer(const Shown &box) override
    {
        log(box);
        if (m_lines.empty())
            fail(QStringLiteral("no scripted answer left for the box ") + logLine(box));
        const QString line = m_lines.front();
        m_lines.pop_front();
        // The answer word is the line's first space-separated word in lower case, so "Yes" and
        // "YES please" both give "yes".
        const QString word = line.section(QLatin1Char(' '), 0, 0).toLower();
        if (word == QLatin1String("input") && box.input) {
            // Skips "input " and keeps the rest. A bare "input" line gives a null string here,
            // which is why it is turned into an empty one.
            QString text = line.mid(6);
            if (text.isNull())
                text = QStringLiteral("");  // typed empty, not "keep the default"
            return {vbOK, text};
        }
        static const std::pair<const char *, int> words[] = {
            {"ok", vbOK}, {"cancel", vbCancel}, {"abort", vbAbort}, {"retry", vbRetry},
            {"ignore", vbIgnore}, {"yes", vbYes}, {"no", vbNo}};
        for (const auto &[name, result] : words)
            if (word == QLatin1String(name) && offers(box, result))
                return {result, QString()};  // "ok" on an input box keeps its default
        // A script out of step with the boxes must stop, not go on down another path.
        fail(QStringLiteral("the answer \"%1\" does not fit the box %2").arg(line, logLine(box)));
    }

private:
    // Whether the box has a button for the answer.
    static bool offers(const Shown &box, int result)
    {
        if (box.input)
            return result == vbOK || result == vbCancel;
        // The low three bits of the style choose the button set; any other value offers OK alone.
        switch (box.style & 0x7) {
        case vbOKCancel: return result == vbOK || result == vbCancel;
        case vbAbortRetryIgnore: return result == vbAbort || result == vbRetry || result == vbIgnore;
        case vbYesNoCancel: return result == vbYes || result == vbNo || result == vbCancel;
        case vbYesNo: return result == vbYes || result == vbNo;
        case vbRetryCancel: return result == vbRetry || result == vbCancel;
        default: return result == vbOK;
        }
    }

    // Ends the run at once, from inside the box, without running the program's teardown.
    [[noreturn]] static void fail(const QString &why)
    {
        std::fprintf(stderr, "Oskal: %s\n", qPrintable(why));
        // Everything is flushed first because _Exit runs no atexit handlers and need not flush
        // streams; the exit code is 3.
        std::fflush(nullptr);
        std::_Exit(3);
    }

    void log(const Shown &box) const
    {
        if (m_logPath.isEmpty())
            return;
        QFile file(m_logPath);
        // The log is opened in append mode for each box; if it cannot be opened, the box is not
        // logged and nothing is reported.
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write((logLine(box) + QLatin1Char('\n')).toUtf8());
    }

    std::deque<QString> m_lines;
    QString m_logPath;
};

std::unique_ptr<FileScript> g_fileScript;

// The window in front before a box: given back its activation once the box has gone.
// A box of its own (no owner) leaves no window active when it closes where no window
// manager hands the activation on, and a window that is not active has no access keys:
// Alt and a menu's letter would reach the focus widget as a plain key.
class KeepActiveWindow
{
public:
    // Taken at construction, before the box exists, so the window in front of the box is the one
    // remembered.
    KeepActiveWindow() : m_window(QApplication::activeWindow()) {}
    ~KeepActiveWindow()
    {
        // The QPointer is null if that window was destroyed. Activation is given back only when no
        // window is active and no modal widget is open.
        if (m_window && m_window->isVisible() && !QApplication::activeWindow() && !QApplication::activeModalWidget())
            m_window->activateWindow();
    }
    KeepActiveWindow(const KeepActiveWindow &) = delete;
    KeepActiveWindow &operator=(const KeepActiveWindow &) = delete;

private:
    QPointer<QWidget> m_window;
};

int showMessageBox(const QString &prompt, int style, const QString &title)
{
    const KeepActiveWindow keep;
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(prompt);
    // Bits 0x70 choose the icon; any other value leaves the box without one.
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
    switch (style & 0x7) {
    case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const auto &b : buttons)
        set |= b.first;
    box.setStandardButtons(set);
    // Bits 0x300 give the default button's index, clamped to the last button. For example, vbYesNo
    // with 0x100 gives index 1 (No), and 0x300 on an OK-only box gives 3, which is clamped to 0
    // (OK).
    const size_t defaultIndex = std::min(buttons.size() - 1, size_t((style & 0x300) >> 8));
    box.setDefaultButton(buttons[defaultIndex].first);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto &b : buttons)
        if (b.first == clicked)
            return b.second;
    // Closed without a button: Cancel where there is one, else the only answer there is.
    for (const auto &b : buttons)
        if (b.second == vbCancel)
            return vbCancel;
    return buttons.front().second;
}

}  // namespace

Answer ScriptedAnswerer::answer(const Shown &box)
{
    // Every box is recorded, including one that finds no answer left.
    m_shown.push_back(box);
    if (m_answers.empty()) {
        if (onUnexpected)
            onUnexpected(box);
        // When the answers run out, onUnexpected is told about the box and the box is answered
        // with Cancel.
        return {vbCancel, {}};
    }
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

Answerer *setAnswerer(Answerer *answerer)
{
    Answerer *previous = g_answerer;
    g_answerer = answerer;
    return previous;
}

Answerer *answerer()
{
    return g_answerer;
}

bool installScriptFromEnvironment()
{
    const QString path = qEnvironmentVariable("OSKAL_SCRIPT");
    // Returns false and leaves the current answerer as it was when OSKAL_SCRIPT is unset or empty.
    if (path.isEmpty())
        return false;
    std::deque<QString> lines;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            // Lines are trimmed, and blank lines and lines starting with "#" are skipped.
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                lines.push_back(line);
        }
    } else {
        // The script is still installed, with no lines, so the first box ends the run.
        std::fprintf(stderr, "Oskal: cannot read OSKAL_SCRIPT %s\n", qPrintable(path));
    }
    g_fileScript = std::make_unique<FileScript>(std::move(lines), qEnvironmentVariable("OSKAL_SCRIPT_LOG"));
    // Replaces whatever answerer was set before; g_fileScript keeps it alive.
    g_answerer = g_fileScript.get();
    return true;
}

QString logLine(const Shown &box)
{
    QString text = box.text;
    // Line breaks become a literal "\n", so each box fits on one log line: "a\r\nb" is logged as
    // a\nb.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    // For example, style 36 with title "T" and text "Sure?" gives "36|T|Sure?".
    const QString style = box.input ? QStringLiteral("input") : QString::number(box.style);
    return style + QLatin1Char('|') + box.title + QLatin1Char('|') + text;
}

}  // namespace msgbox

int MsgBox(const QString &prompt, int buttons, const QString &title)
{
    const QString shownTitle = msgbox::defaultTitle(title);
    if (msgbox::Answerer *a = msgbox::answerer())
        return a->answer({false, buttons, shownTitle, prompt}).result;
    return msgbox::showMessageBox(prompt, buttons, shownTitle);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const QString shownTitle = msgbox::defaultTitle(title);
    if (msgbox::Answerer *a = msgbox::answerer()) {
        const msgbox::Answer answer = a->answer({true, 0, shownTitle, prompt});
        // Any answer other than OK gives back a null string, just as a cancelled dialog does.
        if (answer.result != vbOK)
            return QString();
        // A null answer text keeps the default, while an empty one means the user typed nothing.
        return answer.text.isNull() ? defaultText : answer.text;
    }
    bool ok = false;
    // Declared before the dialog, so the window is reactivated only after the dialog has closed.
    const msgbox::KeepActiveWindow keep;
    const QString text = QInputDialog::getText(nullptr, shownTitle, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}
