// Veltrix — KPI dashboard for small businesses.
#include "gifverb.h"

#include "report/gifencoder.h"
#include "verbcommandline.h"

#include <QImageReader>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace GifVerb {

int encodeGif(const QStringList &arguments)
{
    VerbCommandLine command(
        u"encode-gif"_s, u"IN OUT.gif [--transparent RRGGBB]"_s,
        u"Writes any picture Qt can read as an 8-bit GIF with the graph's fixed palette."_s);
    QCommandLineParser &parser = command.parser();
    parser.addOption({u"transparent"_s, u"transparent colour"_s, u"RRGGBB"_s});
    parser.addPositionalArgument(u"IN"_s, u"picture"_s);
    parser.addPositionalArgument(u"OUT.gif"_s, u"GIF file"_s);
    if (const auto done = command.parse(arguments, 2, 2))
        return *done;
    QTextStream err(stderr);
    std::optional<QRgb> transparent;
    if (parser.isSet(u"transparent"_s)) {
        const QString text = parser.value(u"transparent"_s).remove(u'#');
        bool ok = false;
        const uint rgb = text.toUInt(&ok, 16);
        if (!ok || text.size() != 6)
            return command.refuse(u"--transparent is a colour written RRGGBB"_s);
        transparent = rgb;
    }
    const QString in = parser.positionalArguments().at(0);
    QImageReader reader(in);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        err << "veltrix-cli encode-gif: cannot read " << in << ": " << reader.errorString()
            << Qt::endl;
        return 1;
    }
    GifEncoder encoder;
    if (!encoder.saveGif(picture, parser.positionalArguments().at(1), transparent)) {
        err << "veltrix-cli encode-gif: " << encoder.errorString() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace GifVerb
