#pragma once

#include "VarnexEditUni.h"
#include "mainwindow/views.h"
#include "overview/frmPrehled.h"

#include <QTest>

// The overview's grid, found by its name as a user finds a control: the window keeps it
// to itself.
inline VarnexEditUni *overviewGrid(const frmPrehled &overview)
{
    return overview.findChild<VarnexEditUni *>(QStringLiteral("VEdit"));
}

// Waits, letting events run, until the open overview's load has put its last row into the
// grid (at once when no overview is open or nothing is loading).
inline bool overviewSettled(int timeoutMs = 20000)
{
    return QTest::qWaitFor(
        [] {
            const frmPrehled *overview = frmPrehled::Loaded();
            return !overview || !overview->Nacita();
        },
        timeoutMs);
}

// Waits, letting events run, until the open overview's load has answered: its first rows
// are in the grid (all of them for a small section), or it found none, or it failed. At
// once when it has, or when no overview is open.
inline bool overviewAnswered(int timeoutMs = 20000)
{
    return QTest::qWaitFor(
        [] {
            const frmPrehled *overview = frmPrehled::Loaded();
            return !overview || overview->Odpovezeno() || !overview->Nacita();
        },
        timeoutMs);
}

// Waits, letting events run, until every selection asked for has been answered and its
// answer heard (a message told, the focus given), and the open overview's load has
// answered. A selection is a request: its rows come while the program goes on.
inline bool selectionAnswered(int timeoutMs = 20000)
{
    return QTest::qWaitFor([] { return !Prehled().VyberCeka(); }, timeoutMs) && overviewAnswered(timeoutMs);
}

// Waits, letting events run, until the views that a section switch, a restore or the
// start builds, each in a turn of its own, are all built.
inline bool viewsBuilt(int timeoutMs = 20000)
{
    return QTest::qWaitFor([] { return !PohledySeStavi(); }, timeoutMs);
}
