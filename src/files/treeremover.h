// Removes a file or a whole folder tree in place, never following a symbolic link out of it and
// never reaching into another mount.
#pragma once

#include <QByteArray>
#include <QString>
#include <expected>
#include <sys/types.h>

class TreeRemover {
public:
    // Which file a name stood for when it was looked at; a later look finds the same file only
    // when both numbers agree.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity &) const = default;
    };

    // An opened folder, with the physical path (no links) it had when opened. Everything done
    // to its entries goes through the descriptor, so a link put in place of the folder's path
    // afterwards changes nothing.
    class Folder {
    public:
        // Follows links in path (the folder the user set up may itself be one); the physical
        // path kept is checked to lead to the very folder opened.
        static std::expected<Folder, int> open(const QString &path);

        Folder(Folder &&other) noexcept;
        Folder &operator=(Folder &&other) noexcept;
        Folder(const Folder &) = delete;
        Folder &operator=(const Folder &) = delete;
        ~Folder();

        int descriptor() const { return m_descriptor; }
        QByteArray physicalPath() const { return m_physicalPath; }
        Identity identity() const { return m_identity; }
        // The entry called name as it is now, links not followed; the error number when there
        // is none.
        std::expected<Identity, int> entryIdentity(const QByteArray &name) const;

    private:
        Folder(int descriptor, QByteArray physicalPath, Identity identity);
        int m_descriptor = -1;
        QByteArray m_physicalPath;
        Identity m_identity;
    };

    // Removes what is at path: a link or a file itself, a folder with everything below it. The
    // path is resolved once, to open its parent; the rest happens relative to that.
    static int remove(const QString &path);

    // Removes the entry called name of an opened folder, the same way. Goes on past entries it
    // cannot remove and gives the first error number met (0 when all is gone). A mount point,
    // bind mounts included, or a folder on another device stays as it is, with everything in
    // it, and counts as an error (EBUSY, EXDEV): the removal is not complete. Blocking; a large
    // tree belongs on a pool thread.
    static int remove(const Folder &folder, const QByteArray &name);

    // The names in an opened folder, "." and ".." left out, read whole before anything is done to
    // them (removing while reading may skip or repeat entries); empty when it cannot be read.
    static QList<QByteArray> entryNames(int folderDescriptor);

    // What the file manager would say: "“Foo.app” couldn't be removed: Permission denied".
    static QString describe(const QString &path, int error);

    // The errors that mean "not allowed" rather than "went wrong": worth asking for rights.
    static bool isPermissionRefusal(int error);
};
