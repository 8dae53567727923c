#pragma once
// The launchers of the outside programs of the Extern command table, and
// PlayWave. Each checks its input, reads its command from the settings (a
// command without its marker is replaced by the default and written back),
// splits it into words, fills the placeholders word by word and starts it
// without a shell and without waiting. Failures are reported by message.

#include <QString>

namespace winzarv {

struct Services;

class ExternalTools
{
public:
    explicit ExternalTools(Services& services);

    void RunEditBmp(const QString& file);
    void RunEditor(const QString& wad, const QString& level);
    void RunMidi2Mus(const QString& midi);
    void RunMus2Midi(const QString& mus);
    void RunNodes(const QString& wad, const QString& level);
    void RunNewWadTool(const QString& wad);
    void RunReject(const QString& wad, const QString& level);
    void RunEditTed(const QString& lump);
    void RunEditText(const QString& file);
    void RunWadTool(const QString& wad);
    void RunPlayMidi(const QString& midi);
    void RunDoomCAD(const QString& wad, const QString& level);
    void RunWinDEU(const QString& wad, const QString& level);
    void PlayWave(const QString& file);

private:
    Services& m_services;
};

} // namespace winzarv
