#pragma once
// The ways around what a file system refuses: a map, declaring nothing. Every
// move, new file and rewrite of the program goes through them; each unit
// declares its ways in its own header, with its rule (internal to platform/
// but for the calls the rest of the program makes):
//  - FileSystemFacts.h: what each file system gives, its mounts, the probe,
//    what its numbers do;
//  - Moved.h: what a move is told and tells back (Moved, Moved::left);
//  - Moves.h: a move never replacing, and a file's move step by step;
//  - PrivateMoves.h: moves to a private name, and the one put-back;
//  - Claims.h: a move over a claim of the new name;
//  - NewItems.h: a new item in an old one's place, new files;
//  - PutAside.h: the one way an item leaves a name to be removed;
//  - WaitingAside.h: the old name waiting in a run of moves or removals, a
//    speed-up and not a way around.
//
// | operation                    | first call                  | "not here"                  | way around | where |
// |------------------------------|-----------------------------|-----------------------------|------------|-------|
// | move, never replacing        | renameat2(RENAME_NOREPLACE) | EINVAL, ENOSYS, EOPNOTSUPP  | a file: its old name renamed to a private name, checked there, linked under the new name, the private name unlinked; a folder: the new name claimed by mkdirat, recorded, renamed over | Moves.h, Claims.h |
// | a file that cannot be linked | linkat                      | EPERM, EOPNOTSUPP, ENOSYS, EMLINK | the new name claimed by an empty file of ours, recorded, checked, the file renamed over it | Claims.h |
// | a file's move where names own their numbers (sshfs) | the number | another number than the item's | the same way: under the private name (a rename keeps the number) the item is also checked by what the file system keeps of it (kind, mode, size, owner, time); the new name's own number is read | Moves.h |
// | a folder moved within its own file system | renameat2, renameat | EXDEV (overlayfs: a folder of its lower layer, redirect_dir off) | none for a move: it fails, and a rename keeps its row marked "∆"; a removal deletes the folder where it stands | Delete.h |
// | move to a private name       | renameat2(RENAME_NOREPLACE) | as above                    | a look that the name is free, then renameat | PrivateMoves.h |
// | a put-back of a private name | renameat2(RENAME_NOREPLACE) | as above                    | never a claim: a file: linkat to its name, then the private name unlinked (refused: that name said); a folder, or a file that cannot be linked: a look that the name is free, then renameat | PrivateMoves.h (putBackAt) |
// | new item in an old one's place | renameat2(RENAME_EXCHANGE) | as above                   | the old item linked beside its name, the name checked, the new one renamed over it, the beside name unlinked | NewItems.h |
// | new file, unnamed until whole | O_TMPFILE                  | EOPNOTSUPP, EISDIR, EINVAL  | O_EXCL under a private name of ours | NewItems.h |
// | an unnamed file named        | linkat(AT_EMPTY_PATH)       | ENOENT, EPERM               | linkat through /proc/self/fd | NewItems.h |
//
// "Not here" is decided per call, and remembered per file system only once a
// way around has worked (FileSystemFacts.h); what the numbers of a file
// system do is told by its type, else learned by a probe (there too).
//
// The promise on every file system: nothing with content is replaced, and
// what leaves a name a user knows is the item checked. A user's name never
// leaves by an unlink of that name: another program's save may land there at
// any moment. A private name (TemporaryNames.h: the process id and 64 random
// bits) is known to no other program, unless it watches the folder: what
// stands under one is unlinked by that name once checked. A file's old name
// leaves first, for a private name: what a save puts under the old name
// afterwards stays there, and what the new name is given is what left the
// old name, linked from the private name: nothing has to be told by its
// looks. A rename only renames: a new name found taken refuses the move,
// whatever stands there (Leftovers.h meets what a killed run left, where a
// folder is cleared). Whatever had to stay under a name the user did not
// give (an item that could not go back, a private name that could not go) is
// named to the caller (Moved::left), who tells the user.
//
// The windows left, where renameat2's flags are refused:
//  - a file that cannot be linked (EPERM under fs.protected_hardlinks for a
//    file of another user, or no hard links at all) moves over an empty
//    claim of ours: an item another program renames over that claim after
//    it is checked and before the file's rename is replaced;
//  - a move to a private name looks that the name is free, then renames: only
//    a program watching the folder could put an item under that name between;
//  - a put-back of such a file: an item put under its name between the look
//    and the rename is replaced; of a folder, only an empty folder put there
//    can be (a rename replaces no other);
//  - a new item in an old one's place: a save landing under the name after
//    the name's last check is replaced by the new item (the last writer
//    wins, as with any editor's save); where names own their numbers, a save
//    of the same size within the same second before the old item is linked
//    beside its name is taken for it, and is replaced too.
//
// What a kill leaves, at each step of each way, and what the next run in
// that folder does with it (Leftovers.h: only the names of runs whose
// process is gone; what cannot be proven stays and the command says where,
// util/LaisseSous.h). Nothing is lost at any step: the user's item stands
// whole under one of its names, or under a private name that is said.
//  - renameat2 with a flag, a plain rename, mkdirat, an unlink: one call,
//    done or not: nothing.
//  - a file's move: after its old name's rename to ".bm-retrait-…", the item
//    there alone: said; once linked under its new name (and while that
//    private name waits for the next one, WaitingAside), a second name of the
//    item the new name holds: removed where numbers follow the items (the
//    same number under a name of the user's), said where names own them.
//  - a probe (".bm-essai-…", one or two names of an empty file; an empty
//    folder, Delete.h): removed.
//  - a claim: the record (".bm-prise-…", ClaimRecord.h) and the empty file
//    of mode 000 or empty folder of mode 0700 under the new name: the claim
//    removed where the record proves it, else said; the record removed once
//    its claim is gone. A claim moved aside to be dropped
//    (".bm-retrait-…"): said.
//  - a move to a private name: after the look, nothing; after the rename,
//    what the caller put aside (below).
//  - a put-back by a link: after the link, a second name of the item the
//    name holds under the private name: removed where numbers follow the
//    items, said where names own them (as a file's move).
//  - a removal (Delete.h): the chosen item under ".bm-retrait-…", while it is
//    proven removable, checked, or waits: the user's, said (removed only
//    where another name in its folder holds it too).
//  - a new item in an old one's place, by an exchange: after the exchange,
//    the old item under our temporary name, the new one whole under the
//    name: the temporary goes with the temporaries of its kind (the rewrite's
//    or the link's clean-up), as the run would have removed it.
//  - the same by a link beside: after the link, "<name>.bm-ancien-…" a second
//    name of the old item the name holds: removed (where names own their
//    numbers: when the name it stands beside holds an item alike with the
//    same bytes); after the rename over the name, the old item alone beside
//    it: said. Our temporary before the rename: it goes with its kind.
//  - a case-only rename through "<new>.bm-rename-…" and a put-back beside its
//    name: the item alone there: said.
