/*
 * Turns xlsx bytes into plain JSON so that tests can look up sheet names and cell texts. The bytes
 * go to a temporary file, a Python script parses the zip and its XML, and the JSON it prints
 * becomes the object that the two lookup helpers below index by sheet name.
 */
#pragma once

// A workbook read back the way a spreadsheet program reads it: its XML.

#include "core/invoice/document_tools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace doctest_tools {

// The workbook as its XML says: sheet names in order, and per sheet its rows
// of cells, each {"t": type, "v": text as stored}.
inline QJsonObject readWorkbook(const QByteArray& xlsx) {
    // Must outlive the script run, as its destructor removes the workbook with the directory.
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("book.xlsx"), xlsx);
    static const char* script = R"(
import json, sys, zipfile, re
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main',
      'r': 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'}
z = zipfile.ZipFile(sys.argv[1])
shared = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        shared.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
rels = {r.get('Id'): r.get('Target') for r in ET.fromstring(z.read('xl/_rels/workbook.xml.rels'))}
out = {'names': [], 'sheets': {}}
for s in ET.fromstring(z.read('xl/workbook.xml')).find('m:sheets', ns):
    name = s.get('name'); out['names'].append(name)
    target = rels[s.get('{%s}id' % ns['r'])]
    rows = []
    for row in ET.fromstring(z.read('xl/' + target)).iter('{%s}row' % ns['m']):
        index = int(row.get('r'))
        while len(rows) < index - 1: rows.append([])
        cells = []
        for c in row.findall('m:c', ns):
            col = ord(re.match('[A-Z]+', c.get('r')).group(0)) - 65
            while len(cells) < col: cells.append({'t': 'blank', 'v': ''})
            v = c.find('m:v', ns)
            if c.get('t') == 's': cells.append({'t': 'text', 'v': shared[int(v.text)]})
            else: cells.append({'t': 'number', 'v': v.text if v is not None else ''})
        rows.append(cells)
    out['sheets'][name] = rows
print(json.dumps(out))
)";
    // Output that is not JSON, such as none at all, parses to a null document and so gives an
    // empty object.
    const ToolResult r = runTool(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    return QJsonDocument::fromJson(r.out).object();
}

// Both indexes count from zero: the cell C2 is row 1, column 2. A position outside the sheet gives
// an empty string, just as a blank cell does.
inline QString cell(const QJsonObject& book, const QString& sheet, int row, int column) {
    return book[QStringLiteral("sheets")][sheet].toArray().at(row).toArray().at(column)[QStringLiteral("v")].toString();
}

// Counts padded rows too: a sheet whose single row element is numbered 3 has 3 rows.
inline int rowCount(const QJsonObject& book, const QString& sheet) {
    return static_cast<int>(book[QStringLiteral("sheets")][sheet].toArray().size());
}

}  // namespace doctest_tools
