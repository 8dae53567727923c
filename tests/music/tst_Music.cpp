// The MUS and MIDI converters: the real programs on real files, the freedoom
// musics through both conversions, and small made files for the event
// mapping, the time conversion and the refusals.

#include "../common/TestFiles.h"
#include "music/MidiFormat.h"
#include "music/MusFormat.h"
#include "music/MusicConversion.h"
#include "music/NoteEvents.h"
#include "wad/WadFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

QByteArray U32Big(quint32 v)
{
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
    return out;
}

QByteArray U16(quint16 v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
}

// A MIDI file from its tracks, each given as hex text of its events.
QByteArray Midi(int format, quint16 division, const QStringList& tracks)
{
    QByteArray out("MThd");
    out += U32Big(6);
    out += char(0);
    out += char(format);
    out += char(0);
    out += char(tracks.size());
    out += char(division >> 8);
    out += char(division & 0xFF);
    for (const QString& hex : tracks) {
        const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
        out += "MTrk" + U32Big(quint32(bytes.size())) + bytes;
    }
    return out;
}

QByteArray RiffChunk(const QByteArray& type, const QByteArray& data)
{
    const quint32 size = quint32(data.size());
    return type + U16(quint16(size & 0xFFFF)) + U16(quint16(size >> 16)) + data +
           QByteArray(size & 1, '\0');
}

// A MUS file around a score given as hex text.
QByteArray Mus(const QString& scoreHex)
{
    const QByteArray score = QByteArray::fromHex(scoreHex.toLatin1());
    return QByteArray("MUS\x1A") + U16(quint16(score.size())) + U16(16) + U16(1) + U16(0) + U16(0) +
           U16(0) + score;
}

struct Run
{
    int exitCode = -1;
    QString errors;
};

Run RunProgram(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QList<NoteEvent> NotesOf(const QByteArray& data)
{
    QList<NoteEvent> notes;
    QString error;
    if (!ReadNoteEvents(data, &notes, &error))
        qWarning("%s", qPrintable(error));
    return notes;
}

// The D_* entries of a WAD.
QList<QPair<QString, QByteArray>> WadMusics(const QString& path)
{
    QList<QPair<QString, QByteArray>> musics;
    QString error;
    const std::optional<WadFile> wad = WadFile::fromFile(path, &error);
    if (!wad)
        qWarning("%s", qPrintable(error));
    for (int i = 0; wad && i < wad->count(); ++i)
        if (wad->entry(i).name.startsWith(QLatin1String("D_")))
            musics.append({wad->entry(i).name, wad->data(i)});
    return musics;
}

QString Describe(const QList<NoteEvent>& notes, qsizetype at)
{
    return at < notes.size() ? DescribeNoteEvent(notes[at]) : QStringLiteral("(none)");
}

void CompareNotes(const QList<NoteEvent>& actual, const QList<NoteEvent>& expected)
{
    const qsizetype count = std::max(actual.size(), expected.size());
    for (qsizetype i = 0; i < count; ++i)
        if (i >= actual.size() || i >= expected.size() || !(actual[i] == expected[i]))
            QFAIL(qPrintable(QStringLiteral("note event %1: got %2, expected %3")
                                 .arg(i)
                                 .arg(Describe(actual, i), Describe(expected, i))));
}

NoteEvent On(quint32 time, int channel, int note, int volume)
{
    return NoteEvent{time, true, quint8(channel), quint8(note), quint8(volume)};
}

NoteEvent Off(quint32 time, int channel, int note)
{
    return NoteEvent{time, false, quint8(channel), quint8(note), 0};
}

} // namespace

Q_DECLARE_METATYPE(QList<NoteEvent>)

class TestMusic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freedoomMusicsSurviveBothConversions_data();
    void freedoomMusicsSurviveBothConversions();
    void everyMusEventSurvivesMidi();
    void midiReading_data();
    void midiReading();
    void refusedFilesLeaveNoOutput_data();
    void refusedFilesLeaveNoOutput();
    void defaultNameAndWarnings();
    void pitchBendRangeIsHonoured();
};

void TestMusic::freedoomMusicsSurviveBothConversions_data()
{
    QTest::addColumn<QByteArray>("midi");
    const QString wad = QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad");
    if (!QFile::exists(wad))
        QSKIP("freedoom2.wad is not installed");
    const auto musics = WadMusics(wad);
    QVERIFY(musics.size() > 30);
    for (const auto& [name, data] : musics)
        QTest::newRow(qPrintable(name)) << data;
}

// Freedoom's musics are MIDI files: midi2mus, then mus2midi, then midi2mus
// again gives a MUS that plays the very notes of the first.
void TestMusic::freedoomMusicsSurviveBothConversions()
{
    QFETCH(QByteArray, midi);
    QTemporaryDir dir;
    QVERIFY(WriteTestFile(dir.filePath("SONG.mid"), midi));
    QCOMPARE(RunProgram(MIDI2MUS_PATH, {dir.filePath("SONG.mid")}).exitCode, 0);
    QCOMPARE(
        RunProgram(MUS2MIDI_PATH, {dir.filePath("SONG.mus"), dir.filePath("BACK.mid")}).exitCode,
        0);
    QCOMPARE(
        RunProgram(MIDI2MUS_PATH, {dir.filePath("BACK.mid"), dir.filePath("BACK.mus")}).exitCode,
        0);
    const QByteArray mus = ReadTestFile(dir.filePath("SONG.mus"));
    QVERIFY(IsMusData(mus));
    const QList<NoteEvent> first = NotesOf(mus);
    QVERIFY(first.size() > 100);
    CompareNotes(NotesOf(ReadTestFile(dir.filePath("BACK.mus"))), first);
    // And the notes of the MUS are those of the original, at its times.
    CompareNotes(first, NotesOf(midi));
}

// Every kind of MUS event on every channel, with short and long delays, goes
// to MIDI and comes back as it was; the MIDI file has the channel and
// controller numbers of the MIDI standard and keeps the MUS ticks.
void TestMusic::everyMusEventSurvivesMidi()
{
    MusScore score;
    quint32 time = 0;
    auto add = [&](MusEventKind kind, int channel, int data1, int data2, quint32 delay) {
        score.events.append(MusEvent{time, kind, quint8(channel), quint8(data1), quint8(data2)});
        time += delay;
    };
    for (int channel = 0; channel < 16; ++channel) {
        add(MusEventKind::Controller, channel, 0, 10 + channel, 0);
        for (int number = 1; number <= 9; ++number)
            add(MusEventKind::Controller, channel, number, 100 + number, 0);
        for (int system = 10; system <= 14; ++system)
            add(MusEventKind::SystemEvent, channel, system, 0, 0);
        add(MusEventKind::PitchBend, channel, channel * 17, 0, 1);
        add(MusEventKind::PlayNote, channel, 40 + channel, 90, 0);
        add(MusEventKind::PlayNote, channel, 41 + channel, 90, 200); // volume byte left out
        add(MusEventKind::ReleaseNote, channel, 40 + channel, 0, 20000);
        add(MusEventKind::ReleaseNote, channel, 41 + channel, 0, 0);
    }
    score.endTime = time + 3;
    QByteArray mus;
    QString error;
    QVERIFY2(WriteMus(score, &mus, &error), qPrintable(error));

    const MusicConversion midi = MusToMidi(mus);
    QVERIFY2(midi.ok(), qPrintable(midi.error));
    QVERIFY(midi.warnings.isEmpty());
    MidiSequence sequence;
    QVERIFY2(ReadMidi(midi.data, &sequence, &error), qPrintable(error));
    QCOMPARE(sequence.division, quint16(70));
    QCOMPARE(sequence.events.first().status, kMidiTempoStatus);
    QCOMPARE(sequence.events.first().tempo, 500000u);
    QCOMPARE(sequence.endTick, quint64(score.endTime));
    // The events of MUS channel 0 and the MUS channels whose MIDI number
    // differs, in the MIDI standard's numbers.
    QStringList channel0;
    QSet<QString> notes;
    for (const MidiEvent& e : sequence.events) {
        const QString text =
            QStringLiteral("%1 %2 %3").arg(e.status, 0, 16).arg(e.data1).arg(e.data2);
        if ((e.status & 0x0F) == 0 && e.status != kMidiTempoStatus)
            channel0.append(text);
        if ((e.status >> 4) == 9)
            notes.insert(text);
    }
    QCOMPARE(channel0,
             QStringList({"c0 10 0",   "b0 0 101",  "b0 1 102",  "b0 7 103",  "b0 10 104",
                          "b0 11 105", "b0 91 106", "b0 93 107", "b0 64 108", "b0 67 109",
                          "b0 120 0",  "b0 123 0",  "b0 126 0",  "b0 127 0",  "b0 121 0",
                          "e0 0 0",    "90 40 90",  "90 41 90",  "80 40 64",  "80 41 64"}));
    QVERIFY(notes.contains("99 55 90")); // MUS 15 (percussion) is MIDI channel 10
    QVERIFY(notes.contains("9a 49 90")); // MUS 9 is MIDI channel 11
    QVERIFY(notes.contains("9f 54 90")); // MUS 14 is MIDI channel 16
    for (const MidiEvent& e : sequence.events)
        if (e.status == 0xE1) // bend 17 of 255 is 17 * 64 of 16383
            QCOMPARE((e.data2 << 7) | e.data1, 17 * 64);

    const MusicConversion back = MidiToMus(midi.data);
    QVERIFY2(back.ok(), qPrintable(back.error));
    MusScore again;
    QVERIFY2(ReadMus(back.data, &again, &error), qPrintable(error));
    QCOMPARE(again.endTime, score.endTime);
    QCOMPARE(again.events.size(), score.events.size());
    for (qsizetype i = 0; i < score.events.size(); ++i)
        QVERIFY2(again.events[i] == score.events[i], qPrintable(QString::number(i)));
}

void TestMusic::midiReading_data()
{
    QTest::addColumn<QByteArray>("midi");
    QTest::addColumn<QList<NoteEvent>>("expected");

    // Running status throughout; a note-on of velocity 0 releases the note.
    QTest::newRow("running status, velocity 0 release")
        << Midi(0, 70,
                {"00 FF 51 03 07 A1 20  00 93 3C 50  46 3C 00  00 3E 60  8C 00 3E 00"
                 "00 FF 2F 00"})
        << QList<NoteEvent>{On(0, 0, 60, 80), Off(70, 0, 60), On(70, 0, 62, 96),
                            Off(70 + 1536, 0, 62)};
    // Format 1: the tempo track halves the quarter note after one beat; the
    // note tracks are merged in time order, track order for equal times.
    QTest::newRow("format 1, tempo change")
        << Midi(1, 96,
                {"00 FF 51 03 07 A1 20  60 FF 51 03 03 D0 90  00 FF 2F 00",
                 "00 90 40 40  60 90 41 40  60 80 40 00  00 80 41 00  00 FF 2F 00",
                 "60 99 24 7F  00 FF 01 03 61 62 63  60 89 24 00  00 FF 2F 00"})
        << QList<NoteEvent>{On(0, 0, 64, 64), On(70, 0, 65, 64), On(70, 15, 36, 127),
                            Off(105, 0, 64),  Off(105, 0, 65),   Off(105, 15, 36)};
    // SMPTE time: 25 frames of 40 ticks, 1000 ticks a second.
    QTest::newRow("SMPTE division")
        << Midi(0, quint16((0x100 - 25) << 8 | 40), {"00 90 30 40  87 68 80 30 00  00 FF 2F 00"})
        << QList<NoteEvent>{On(0, 0, 48, 64), Off(140, 0, 48)};
    // A RIFF "RMID" file holds the MIDI file in its "data" chunk.
    const QByteArray inner = Midi(0, 70, {"00 90 30 40  0A 80 30 00  00 FF 2F 00"});
    const QByteArray riff =
        RiffChunk("RIFF", "RMID" + RiffChunk("LIST", "INFO") + RiffChunk("data", inner));
    QTest::newRow("RIFF MIDI") << riff << QList<NoteEvent>{On(0, 0, 48, 64), Off(10, 0, 48)};
    // Melodic channels are numbered from 0 in their order; 10 is percussion.
    QTest::newRow("channel numbering, sysex and pressure left out")
        << Midi(0, 70,
                {"00 9C 30 40  00 F0 03 7E 7F F7  00 D3 10  00 93 31 41  00 99 32 42"
                 "00 FF 2F 00"})
        << QList<NoteEvent>{On(0, 1, 48, 64), On(0, 0, 49, 65), On(0, 15, 50, 66)};
}

// MIDI to MUS: what the notes become, through the converter's own reading.
void TestMusic::midiReading()
{
    QFETCH(QByteArray, midi);
    QFETCH(QList<NoteEvent>, expected);
    const MusicConversion mus = MidiToMus(midi);
    QVERIFY2(mus.ok(), qPrintable(mus.error));
    CompareNotes(NotesOf(mus.data), expected);
}

void TestMusic::refusedFilesLeaveNoOutput_data()
{
    QTest::addColumn<bool>("toMidi");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");

    QTest::newRow("text to midi") << true << QByteArray("hello, world") << "Not a MUS";
    QTest::newRow("MIDI given to mus2midi") << true << Midi(0, 96, {"00 FF 2F 00"}) << "Not a MUS";
    QTest::newRow("text to mus") << false << QByteArray("hello, world") << "Not a MIDI";
    QTest::newRow("MUS header cut") << true << QByteArray("MUS\x1A\x10\x00", 6) << "truncated";
    QTest::newRow("MUS score cut") << true << Mus("10 3C 90 3C 7F") << "truncated";
    QTest::newRow("MUS delay cut") << true << Mus("90 3C 85") << "truncated";
    QTest::newRow("MUS without score end") << true << Mus("10 3C 00 3C") << "score end";
    QTest::newRow("MUS unknown event") << true << Mus("70 00 60") << "unknown type 7";
    QTest::newRow("MIDI header cut") << false << QByteArray("MThd\0\0\0\6\0", 9) << "truncated";
    QTest::newRow("MIDI track missing")
        << false << Midi(1, 96, {"00 FF 2F 00"}).replace(11, 1, "\x02") << "1 of its 2 tracks";
    QTest::newRow("MIDI track cut")
        << false << Midi(0, 96, {"00 90 3C 40 60 80 3C 00 00 FF 2F 00"}).chopped(5) << "truncated";
    QTest::newRow("MIDI event cut") << false << Midi(0, 96, {"00 90 3C"}) << "truncated";
    QTest::newRow("MIDI data without status")
        << false << Midi(0, 96, {"00 3C 40"}) << "without a status";
    QTest::newRow("MIDI format 2") << false << Midi(2, 96, {"00 FF 2F 00"}) << "format 2";
    QTest::newRow("MIDI division 0") << false << Midi(0, 0, {"00 FF 2F 00"}) << "division";
    // 20000 notes at one tick each: the MUS score outgrows its 16-bit length.
    QString notes;
    for (int i = 0; i < 20000; ++i)
        notes += QStringLiteral("01 90 3C 40 01 80 3C 00 ");
    QTest::newRow("too long for MUS")
        << false << Midi(0, 70, {notes + "00 FF 2F 00"}) << "too long for the MUS format";
}

// A refused file: exit status 1, the reason on stderr, and no output file, or
// the one that was there before left as it was.
void TestMusic::refusedFilesLeaveNoOutput()
{
    QFETCH(bool, toMidi);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString in = dir.filePath(toMidi ? "IN.MUS" : "IN.MID");
    const QString out = dir.filePath(toMidi ? "OUT.MID" : "OUT.MUS");
    QVERIFY(WriteTestFile(in, input));
    const QString program = toMidi ? MUS2MIDI_PATH : MIDI2MUS_PATH;
    for (bool existing : {false, true}) {
        if (existing)
            QVERIFY(WriteTestFile(out, "older"));
        const Run run = RunProgram(program, {in, out});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(in), qPrintable(run.errors));
        if (existing)
            QCOMPARE(ReadTestFile(out), QByteArray("older"));
        else
            QVERIFY(!QFile::exists(out));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), existing ? 2 : 1);
    }
}

// midi2mus without a target writes NAME.mus beside NAME.mid; what MUS cannot
// hold is named in warnings, and the conversion still counts as done.
void TestMusic::defaultNameAndWarnings()
{
    QTemporaryDir dir;
    const QString midi = dir.filePath("Theme.MID");
    QVERIFY(WriteTestFile(midi, Midi(0, 70,
                                     {"00 90 3C 40  00 B0 0C 00  00 D0 20  00 D0 21"
                                      "10 80 3C 00  00 FF 2F 00"})));
    const Run run = RunProgram(MIDI2MUS_PATH, {midi});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errors.contains("MIDI controller 12 left out (once)"), qPrintable(run.errors));
    QVERIFY2(run.errors.contains("Channel pressure (aftertouch) left out (2 times)"),
             qPrintable(run.errors));
    CompareNotes(NotesOf(ReadTestFile(dir.filePath("Theme.mus"))),
                 {On(0, 0, 60, 64), Off(16, 0, 60)});

    // And the other way: a MUS controller that MIDI has no number for.
    QVERIFY(WriteTestFile(dir.filePath("ODD.MUS"), Mus("40 0F 05  90 BC 7F 05  00 3C  60")));
    const Run back = RunProgram(MUS2MIDI_PATH, {dir.filePath("ODD.MUS"), dir.filePath("ODD.MID")});
    QCOMPARE(back.exitCode, 0);
    QVERIFY2(back.errors.contains("MUS controller 15 left out (once)"), qPrintable(back.errors));
    CompareNotes(NotesOf(ReadTestFile(dir.filePath("ODD.MID"))),
                 {On(0, 0, 60, 127), Off(5, 0, 60)});

    QCOMPARE(RunProgram(MIDI2MUS_PATH, {}).exitCode, 1);
    QCOMPARE(RunProgram(MUS2MIDI_PATH, {dir.filePath("Theme.mus")}).exitCode, 1);
    QCOMPARE(RunProgram(MUS2MIDI_PATH, {dir.filePath("NONE.MUS"), dir.filePath("N.MID")}).exitCode,
             1);
    QVERIFY(!QFile::exists(dir.filePath("N.MID")));
}

// MUS bends span two half-tones; a MIDI file that sets a range of twelve
// (registered parameter 0, as most of freedoom's do) has its bends scaled,
// and cut where they go past two half-tones. Other parameters are named.
void TestMusic::pitchBendRangeIsHonoured()
{
    const QByteArray midi =
        Midi(0, 70,
             {"00 B0 65 00  00 B0 64 00  00 B0 06 0C" // channel 1: range 12
              "00 E0 2B 45  00 E0 7F 7F  00 E0 00 00" // +1 half-tone, top, bottom
              "00 B1 63 01  00 B1 62 08  00 B1 06 40" // channel 2: an NRPN
              "00 E1 00 60  00 FF 2F 00"});           // +1 half-tone of 2
    const MusicConversion mus = MidiToMus(midi);
    QVERIFY2(mus.ok(), qPrintable(mus.error));
    MusScore score;
    QString error;
    QVERIFY2(ReadMus(mus.data, &score, &error), qPrintable(error));
    QStringList bends;
    for (const MusEvent& event : score.events)
        if (event.kind == MusEventKind::PitchBend)
            bends << QStringLiteral("%1:%2").arg(event.channel).arg(event.data1);
    QCOMPARE(bends, QStringList({"0:192", "0:255", "0:0", "1:192"}));
    const QString warnings = mus.warnings.join('\n');
    QVERIFY2(warnings.contains("Pitch bend past two half-tones cut to two (2 times)"),
             qPrintable(warnings));
    QVERIFY2(warnings.contains("MIDI non-registered parameter 1/8 left out (once)"),
             qPrintable(warnings));
    QVERIFY2(!warnings.contains("controller"), qPrintable(warnings));
}

QTEST_GUILESS_MAIN(TestMusic)
#include "tst_Music.moc"
