// quenvale-cleaner: see clean.sh for its options, output and exit statuses.
#include "cleanengine.h"

int main(int argc, char **argv)
{
    return cleaner::run(argc, argv);
}
