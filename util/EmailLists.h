#pragma once
// Comma-separated lists of e-mail entries.

#include <QString>

namespace Fncts {

// Normalises the separators: blank runs collapsed, one blank trimmed at each
// end, blanks around commas removed; with dropEmpty, ",," runs collapsed and
// one "," trimmed at each end; with spaced, every "," becomes " , ".
// Only the space character is handled (TAB is left alone).
QString SepEmailsVirg(const QString& text, bool dropEmpty, bool spaced);

// Rewrites each "label <address>" entry as "\"label\" <address>" (label
// quoted and escaped), or as the bare address when addressesOnly is True or
// there is no label; a malformed bracketed entry becomes "#". Entries without
// angle brackets stay as they are.
QString VrifLabelEmail(const QString& text, bool addressesOnly);

// True when the comma-separated list holds `expected` addresses (0: at least
// one) and each passes the address rules. Capital letters are accepted.
bool ValidEmails(const QString& list, qint16 expected);

}  // namespace Fncts
