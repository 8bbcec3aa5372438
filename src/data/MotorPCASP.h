#pragma once
// The chart-of-accounts engine as the program builds it for a main data module.
#include <QString>

#include <memory>

class IPCASP;
class Tdm;

// The engine of a state, an exercise and an entity number on the data module's connections:
// they are connected through their own rules first (paths, checks, the session's entity) and
// reconnect the same way after the engine closed them. The program's TContexto::fabricaPCASP.
std::shared_ptr<IPCASP> criaMotorPCASP(Tdm &dm, const QString &estado, const QString &exercicio, int db);
