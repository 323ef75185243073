#pragma once

// Another workstation on the test's catalog file, and the user who answers the boxes
// while it writes: the two sides of a save or a command that another workstation's
// write overtakes.

#include "dao.h"
#include "msgbox.h"

#include <QtTest>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

// Another workstation on the same catalog: a connection of its own to the file.
struct Workstation {
    dao::Workspace ws;
    std::unique_ptr<dao::Database> db;
};

inline std::unique_ptr<Workstation> openWorkstation(const QString &catalog)
{
    auto other = std::make_unique<Workstation>();
    other->db = other->ws.OpenDatabase(catalog);
    return other;
}

// Answers the boxes in turn as the user does, each after a step of its own (another
// workstation saving while the box is on screen, say), and keeps every box shown. A box
// with no answer left fails the test.
class AnswersWithSteps : public msgbox::Answerer
{
public:
    struct Turn {
        int result;
        std::function<void()> step;
    };
    explicit AnswersWithSteps(std::initializer_list<Turn> turns) : m_turns(turns) { m_previous = msgbox::setAnswerer(this); }
    ~AnswersWithSteps() override { msgbox::setAnswerer(m_previous); }
    AnswersWithSteps(const AnswersWithSteps &) = delete;
    AnswersWithSteps &operator=(const AnswersWithSteps &) = delete;

    msgbox::Answer answer(const msgbox::Shown &box) override
    {
        shown.push_back(box);
        if (m_turns.empty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected box: ") + msgbox::logLine(box)), __FILE__, __LINE__);
            return {vbCancel, {}};
        }
        const Turn turn = m_turns.front();
        m_turns.pop_front();
        if (turn.step)
            turn.step();
        return {turn.result, {}};
    }
    std::vector<msgbox::Shown> shown;

private:
    std::deque<Turn> m_turns;
    msgbox::Answerer *m_previous = nullptr;
};

}  // namespace testsupport
