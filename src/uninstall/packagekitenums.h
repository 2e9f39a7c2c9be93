// The numbers PackageKit speaks on the bus (its pk-enum.h), for the few values Quenvale uses.
// Filters and transaction flags travel as bit fields: one bit per enum value.
#pragma once

#include <QtGlobal>

namespace PackageKitEnums {

constexpr quint64 bit(unsigned value)
{
    return quint64(1) << value;
}

// PkFilterEnum
constexpr quint64 filterInstalled = bit(2);
// Packages that install a desktop entry for an application.
constexpr quint64 filterApplication = bit(24);

// PkTransactionFlagEnum; a real removal passes no flag at all.
constexpr quint64 transactionFlagNone = 0;
constexpr quint64 transactionFlagSimulate = bit(2);

// PkExitEnum
enum Exit : uint {
    ExitUnknown = 0,
    ExitSuccess = 1,
    ExitFailed = 2,
    ExitCancelled = 3,
    ExitKilled = 6,
};

// PkErrorEnum
enum ErrorCode : uint {
    ErrorUnknown = 0,
    ErrorPackageNotInstalled = 7,
    ErrorPackageNotFound = 8,
    ErrorDepResolutionFailed = 13,
    ErrorTransactionCancelled = 17,
    ErrorCannotRemoveSystemPackage = 20,
    ErrorCannotGetLock = 26,
    ErrorNotAuthorized = 48,
    ErrorPackageFailedToRemove = 59,
    ErrorUpdateFailedDueToRunningProcess = 60,
    ErrorFileNotFound = 42,
    ErrorLockRequired = 67,
};

// PkGroupEnum
constexpr uint groupSystem = 27;

// PkInfoEnum
enum Info : uint {
    InfoInstalled = 1,
    InfoRemoving = 13,
};

// PkStatusEnum
enum Status : uint {
    StatusUnknown = 0,
    StatusWait = 1,
    StatusSetup = 2,
    StatusRunning = 3,
    StatusQuery = 4,
    StatusInfo = 5,
    StatusRemove = 6,
    StatusCleanup = 11,
    StatusDepResolve = 13,
    StatusTestCommit = 15,
    StatusCommit = 16,
    StatusRequest = 17,
    StatusFinished = 18,
    StatusCancel = 19,
    StatusLoadingCache = 27,
    StatusWaitingForLock = 30,
    StatusWaitingForAuth = 31,
    StatusRunHook = 36,
};

// PackageKit's Percentage property while it cannot tell.
constexpr uint percentageUnknown = 101;

} // namespace PackageKitEnums
