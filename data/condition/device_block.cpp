#include "data/condition/device_block.h"

Hw10MeasCond::~Hw10MeasCond() {
    delete[] pModInfo;
    delete[] pMchanInfo;
    delete[] pExtInfo;
}

Hw20MeasCond::~Hw20MeasCond() {
    delete[] pModInfo;
    delete[] pMchanInfo;
}
