// What the root view shows, decided from the state of its services; first match wins.
#include "rootgate.h"

RootGate::Screen RootGate::decide(bool isChecking, bool hasCompletedOnboarding, bool hasUser,
                                  bool isLoading)
{
    if (isChecking)
        return Initializing;
    if (!hasCompletedOnboarding)
        return Onboarding;
    if (!hasUser)
        return isLoading ? Loading : SignIn;
    return Tabs;
}
