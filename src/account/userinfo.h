// The signed-in user as the application sees it.
#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct UserInfo {
    Q_GADGET
    QML_VALUE_TYPE(userInfo)
    Q_PROPERTY(QString userId MEMBER userId CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)

public:
    // The user's UUID in its text form.
    QString userId;
    // Empty when the account has no address.
    QString email;

    bool operator==(const UserInfo &) const = default;
};

Q_DECLARE_METATYPE(UserInfo)
