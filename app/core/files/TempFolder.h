// The temporary folder of one program run (a private "vellora-XXXXXX" under
// the system's temporary location) and the files through which the ID-card
// and book modes keep images between a capture and the Save button.
#pragma once

#include <QString>

struct TempFolder {
    QString folder;     // empty when it could not be created
    QString bookFront;  // bf.zetp: left page
    QString bookBack;   // bb.zetp: right page
    QString cardFront;  // if.zetp
    QString cardBack;   // ib.zetp
    QString cardFace;   // ifc.zetp
    QString exchange;   // extmp.zetp, scratch file of the side exchange

    // The system's temporary location, where the folders are made by default.
    static QString defaultParent();
    // Creates a new folder of this run, readable by its owner only, under
    // parent (made when missing; empty: the system's temporary location),
    // and fills the paths. Every call makes a folder of its own, so copies
    // of the program running side by side never share their files.
    static TempFolder setUp(const QString& parent = QString());
    // Removes this run's folder with everything in it.
    void remove() const;
};
