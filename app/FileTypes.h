#pragma once
// The program's file-type sets: the filters of its dialogs and the kinds of
// items its drop targets accept. Built once at start-up, never changed.
#include <QList>
#include <QString>
#include <QStringList>

struct FileType {
  QString name;        // display name
  QStringList extensions;
  QString typeCode;
  QString creatorCode;
  QString mimeType;
  bool imported = false;
  QString conformsTo;
  // The set's name as the choosers show it, in the interface's language.
  QString filterName;

  bool isFolderType() const { return typeCode == u"fold"; }
  // Filter text for QFileDialog ("Fichiers texte (*.txt)", "Tous les fichiers (*)").
  QString dialogFilter() const;
  // Whether a dropped or chosen item (native path) is of this kind.
  bool accepte(const QString& path) const;
};

namespace FileTypes {
void _Initialize();               // builds Any, Folder, QueText (idempotent)
const FileType* Any();            // every file; nullptr before _Initialize
const FileType* Folder();         // folders
const FileType* QueText();        // plain text files
const QList<FileType>& pAllFileTypes();
}  // namespace FileTypes
