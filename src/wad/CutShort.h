#pragma once
// Picture and sound files that declare more than they hold: a file cut short
// by a failed copy or download. The readers underneath (Qt's BMP and PPM
// readers, libsndfile) fill the missing pixels in or stop at the end of the
// samples without a word; these checks read the file's own header and say
// what is missing, so that such a file is an error and never built.
//
// BMP: the header's offset of the pixels plus the rows its width, height and
// bits per pixel need (or, compressed, the size it gives). PPM (P6, P3): the
// samples of width x height pixels. WAV: the "data" chunk's size. AU: the
// header's data size. VOC: every block's size.

#include <QByteArray>
#include <QString>

namespace winzarv {

// Empty when the file holds all its header declares (or is none of these
// formats), else what is missing ("cut short: ...").
QString PictureFileCutShort(const QByteArray& bytes);
QString SoundFileCutShort(const QByteArray& bytes);

} // namespace winzarv
