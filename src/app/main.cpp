#include "core/dm.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    DM = new TDM(&app);
    DM->openAll();
    return 0;
}
