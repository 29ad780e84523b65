#include "dxf.h"

#include "output/atomic_file.h"

#include <QDir>
#include <QTemporaryFile>

#include <dl_dxf.h>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace segmentor::cadhost {

namespace {

// Header values: drawing units (4 = millimetres), metric measurement, and the extents for programs that show them
// on opening.
void writeHeaderVariables(DL_WriterA& out, const std::vector<Polyline>& polylines) {
    out.dxfString(9, "$INSUNITS");
    out.dxfInt(70, 4);
    out.dxfString(9, "$MEASUREMENT");
    out.dxfInt(70, 1);
    if (const std::optional<Extents> extents = extentsOf(polylines)) {
        out.dxfString(9, "$EXTMIN");
        out.coord(10, extents->min.x, extents->min.y);
        out.dxfString(9, "$EXTMAX");
        out.coord(10, extents->max.x, extents->max.y);
    }
}

// The tables that a DXF 2000 reader expects: viewport, line types, the layer "0", the text style, view, UCS,
// application id, dimension style and the block records.
void writeTables(DL_Dxf& dxf, DL_WriterA& out) {
    out.sectionTables();
    dxf.writeVPort(out);
    out.tableLinetypes(3);
    dxf.writeLinetype(out, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(out, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(out, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    out.tableEnd();
    out.tableLayers(1);
    // Colour 7 (white on a dark background, black on a light one), the default line weight (-3).
    dxf.writeLayer(out, DL_LayerData("0", 0), DL_Attributes("", 7, -3, "CONTINUOUS", 1.0));
    out.tableEnd();
    out.tableStyle(1);
    dxf.writeStyle(out, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    out.tableEnd();
    dxf.writeView(out);
    dxf.writeUcs(out);
    out.tableAppid(1);
    dxf.writeAppid(out, "ACAD");
    out.tableEnd();
    dxf.writeDimStyle(out, 2.5, 1.25, 0.625, 0.625, 2.5);
    dxf.writeBlockRecord(out);
    out.tableEnd();
    out.sectionEnd();
}

void writeBlocks(DL_Dxf& dxf, DL_WriterA& out) {
    out.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(out, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(out, name);
    }
    out.sectionEnd();
}

void writeEntities(DL_Dxf& dxf, DL_WriterA& out, const std::vector<Polyline>& polylines) {
    out.sectionEntities();
    // Layer "0", colour, line weight and line type by layer.
    const DL_Attributes byLayer("0", 256, -1, -1, "BYLAYER");
    for (const Polyline& polyline : polylines) {
        dxf.writePolyline(out, DL_PolylineData(static_cast<int>(polyline.size()), 0, 0, 0), byLayer);
        for (const Point& p : polyline)
            dxf.writeVertex(out, DL_VertexData(p.x, p.y));
        dxf.writePolylineEnd(out);
    }
    out.sectionEnd();
}

// The whole file through libdxflib into `path`; false when the file cannot be opened.
bool writeWithDxflib(const QString& path, const std::vector<Polyline>& polylines) {
    DL_Dxf dxf;
    const std::unique_ptr<DL_WriterA> out(dxf.out(QFile::encodeName(path).constData(), DL_Codes::AC1015));
    if (!out)
        return false;
    dxf.writeHeader(*out);
    writeHeaderVariables(*out, polylines);
    out->sectionEnd();
    writeTables(dxf, *out);
    writeBlocks(dxf, *out);
    writeEntities(dxf, *out, polylines);
    dxf.writeObjects(*out);
    dxf.writeObjectsEnd(*out);
    out->dxfEOF();
    out->close();
    return true;
}

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

} // namespace

void writeDxf(const QString& path, const std::vector<Polyline>& polylines) {
    // libdxflib writes to a named file and reports no write error: it writes a temporary file, which is complete
    // only when it ends with the end-of-file group, and the saved file then takes its bytes in one replacing write.
    QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/segmentor-cad-XXXXXX.dxf"));
    if (!scratch.open() || !writeWithDxflib(scratch.fileName(), polylines))
        fail(QStringLiteral("Не удалось создать временный файл чертежа: %1").arg(scratch.errorString()));
    const QByteArray bytes = scratch.readAll();
    if (!bytes.endsWith("\nEOF\n"))
        fail(QStringLiteral("Не удалось записать чертёж полностью во временный файл %1 (нет места на диске?)")
                 .arg(QDir::toNativeSeparators(scratch.fileName())));
    try {
        WriteFileAtomically(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()));
    } catch (const FileError& error) {
        fail(QStringLiteral("Не удалось сохранить файл «%1»: %2")
                 .arg(QDir::toNativeSeparators(path), QString::fromUtf8(error.what())));
    }
}

} // namespace segmentor::cadhost
