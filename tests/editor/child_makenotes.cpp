// Makes the note text files of the notes delivered with the program from their RTF
// sources: NOTE5.rtf, NOTE6.rtf and NOTE7.rtf of the source folder become NOTE5, NOTE6
// and NOTE7 of the output folder, in note-storage form with the destination "Local".
// The RTF goes into the files exactly as written in the sources.
//
//   child_makenotes <source folder> <output folder>
//
// Run it after changing a source (res/notes is both folders); tst_notetextfile checks
// that the shipped files are what it makes.

#include "editor/NoteTextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: child_makenotes <source folder> <output folder>\n";
        return 2;
    }
    for (int id : {5, 6, 7}) {
        const QString name = QStringLiteral("NOTE%1").arg(id);
        QFile source(args[1] + QLatin1Char('/') + name + QStringLiteral(".rtf"));
        if (!source.open(QIODevice::ReadOnly)) {
            err << "cannot read " << source.fileName() << "\n";
            return 1;
        }
        const QByteArray rtf = source.readAll();
        QSaveFile out(args[2] + QLatin1Char('/') + name);
        if (!out.open(QIODevice::WriteOnly) ||
            !NoteTextFile::SaveDestin(out, QString::fromLatin1(NoteTextFile::LocalDestination)) ||
            !NoteTextFile::WriteStream(out, rtf, NoteTextFile::NoteStorage) || !out.commit()) {
            err << "cannot write " << out.fileName() << "\n";
            return 1;
        }
    }
    return 0;
}
