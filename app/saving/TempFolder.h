// The program's temporary folder (<program directory>/tmp) and the files
// through which the ID-card and book modes keep images between a capture and
// the Save button.
#pragma once

#include <QString>

struct TempFolder {
    QString folder;       // empty when it could not be created
    QString bookFront;    // bf.zetp: left page
    QString bookBack;     // bb.zetp: right page
    QString cardFront;    // if.zetp
    QString cardBack;     // ib.zetp
    QString cardFace;     // ifc.zetp
    QString exchange;     // extmp.zetp, in the program directory itself

    // Creates the folder (with missing parents) and fills the paths.
    static TempFolder setUp(const QString& programDir);
    // Removes the folder with everything in it.
    static void remove(const QString& programDir);
};
