#pragma once

#include <QWidget>  // before the wait cursor, which takes QCursor from it

#include "waitcursor.h"

#include <functional>
#include <memory>

class QLabel;

// The wait window: one line of text while a long task runs. The caller shows it modeless
// and closes it when the task is done.
class Hlaska : public QWidget
{
    Q_OBJECT
public:
    explicit Hlaska(QWidget *parent = nullptr);

    // Puts the text into the window and paints it at once, since the task that follows
    // keeps the event loop busy. (The window's own procedure of this name; C++ gives a
    // class's name to its constructor only.)
    void Zprava(const QString &text);
    // The text and how far the task is (part done, 0 to 1) as a percentage after it.
    void Prubeh(const QString &text, double part);
    // Shows the window and lets the window system put it on the screen (taking no input
    // meanwhile) before the task that follows keeps the event loop waiting: from then on
    // each new text paints at once.
    void Ukaz();

    QLabel *lbl = nullptr;
};

// A wait window for a long write that tells how far it is, shown before the write begins
// and only when the write will be long (`needed`); its `prubeh` is handed to the write.
class OknoPrubehu
{
public:
    OknoPrubehu(bool needed, const QString &text);
    ~OknoPrubehu();
    OknoPrubehu(const OknoPrubehu &) = delete;
    OknoPrubehu &operator=(const OknoPrubehu &) = delete;
    // How far the write is, 0 to 1; nothing when no window is shown.
    std::function<void(double)> prubeh();

private:
    QString m_text;
    std::unique_ptr<Hlaska> m_window;
};

// The wait window and the hourglass for as long as a long command the user started runs,
// from its start: the window tells how far the command is from its progress reports.
class Busy
{
public:
    explicit Busy(const QString &text);
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

    // How far the part of the command from `from` to `to` (fractions of the whole) has
    // come: the percentage after the text. The window is painted anew and answers
    // meanwhile, timers run; what the user types or clicks (closing a window too) waits
    // for the end.
    std::function<void(qint64 done, qint64 count)> Part(double from, double to);

private:
    WaitCursor m_cursor;
    Hlaska m_window;
    QString m_text;
    int m_percent = -1;
};
