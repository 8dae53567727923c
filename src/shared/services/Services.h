#pragma once
// Everything a window needs from outside itself, handed to it at construction.
// The window program fills it with the real services; tests fill it with
// scripted message and chooser services and real files and processes.

#include <QString>

namespace winzarv {

class Settings;
class MessageService;
class ChooserService;
class ProgramRunner;
class SoundPlayer;
class HelpViewer;
class SessionRestart;

struct Services
{
    Settings& settings;
    MessageService& messages;
    ChooserService& chooser;
    ProgramRunner& programs;
    SoundPlayer& sound;
    HelpViewer& help;
    SessionRestart& restart;
    // The current directory of the program: tool reports, windeu.ini and
    // relative names live here (~/.local/state/winzarv for the real program).
    QString runDirectory;
    // The directory of the winzarv executable (help file, zarvon.pif).
    QString programDirectory;
};

} // namespace winzarv
