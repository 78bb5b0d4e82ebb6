#pragma once
// What the program left under a name the user did not give (an item a
// removal, platform/Delete.h, put aside and could not give back its name; an
// item a rewrite, platform/NewItems.h's takePlaceAt, could neither remove nor
// put back; what a killed run left that the next run in its folder could not
// prove its own, platform/Leftovers.h) is told to the user with that name: a
// line of its own on the box the command shows, every place (a box too short
// for them all has the rest in its details, util/TexteBoite.h), or on
// standard error at a quit nobody answers.

#include <QString>
#include <QStringList>

namespace LaisseSous {

// Each place on a line of its own ("Laissé sous : " and its path), every
// one of them; empty for none.
QString lignes(const QStringList& lieux);

// A box's explanation followed by those lines.
QString avecLignes(const QString& explication, const QStringList& lieux);

// Every place said on standard error, its path as its bytes: for a save that
// tells its failures there (a session's save, the font list at the quit).
void dire(const QStringList& lieux);

// At a quit nobody answers, the box is not shown: every place is said on
// standard error instead, as dire does. Nothing otherwise.
void direSansTemoin(const QStringList& lieux);

}  // namespace LaisseSous
