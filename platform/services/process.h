#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// Opening a document with the desktop's application, starting a program, and waiting for
// a process, as the program did with ShellExecute and the process calls.
namespace process {

// ShellExecute's results: above 32 is success; these are its failures.
enum ShellResult : int {
    OutOfResources = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    OutOfMemory = 8,
    BadFormat = 11,
    SharingViolation = 26,
    AssociationIncomplete = 27,
    DdeTimeout = 28,
    DdeFail = 29,
    DdeBusy = 30,
    NoAssociation = 31,
    DllNotFound = 32,
    Started = 42,  // any value above 32 means the start succeeded
};

// Opens a document with the application the desktop associates with its type; the working
// folder is the program's. Never starts the file itself, whatever its name or execute bit
// (files on some media and shares all carry it): a program or a script, a desktop
// launcher among them, has no association that would not run it, so NoAssociation. Does
// not wait. Answers a ShellResult.
using Opener = std::function<int(const QString &file, const QString &parameters, const QString &directory)>;
int ShellExecute(const QString &file, const QString &parameters, const QString &directory);
// Tests replace the desktop's opener; an empty opener puts the desktop's back.
// Returns the one replaced.
Opener setOpener(Opener opener);
// The desktop's opener itself.
int desktopOpen(const QString &file, const QString &parameters, const QString &directory);

// The desktop's own part of opening a document whose type is no program's: opens it with
// the application associated with its type; false when there is none. Tests replace it;
// an empty one puts the desktop's back. Returns the one replaced.
using Association = std::function<bool(const QString &file)>;
Association setAssociation(Association association);

// Starts a program on purpose (the catalog's updater), with its parameters, in the folder
// given; does not wait. Answers a ShellResult. Tests replace the starter as they do the
// opener; an empty one puts the real one back.
int StartProgram(const QString &program, const QString &parameters, const QString &directory);
Opener setStarter(Opener starter);
int startDetached(const QString &program, const QString &parameters, const QString &directory);

// The parameter text that reaches a started program as one argument, whatever blanks and
// quotes the text holds.
QString oneParameter(const QString &text);

// The platform's code of a process that is still running.
inline constexpr qint32 StillActive = 259;

// Waits for the process to end and answers its exit code (128 plus the signal's number
// when a signal ended it). Blocking waits without processing window events; otherwise
// window events run while it waits. Only a child of this program leaves an exit code to
// read: for any other process the wait lasts until it ends and answers 0, as it does at
// once for a process that does not exist.
qint32 WaitForProcess(qint64 pid, bool block);

}  // namespace process
