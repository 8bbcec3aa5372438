#pragma once
// The report-layout data module: created at start-up on the current exercise's
// connection (the program owns it); the layout store and its manager work through it.
#include <QObject>

class TFDConnection;

class TdmRelatorios : public QObject
{
    Q_OBJECT
public:
    TdmRelatorios(TFDConnection &conexao, QObject *owner = nullptr);
    ~TdmRelatorios() override;

    TFDConnection &Conexao() const { return m_conexao; }

private:
    TFDConnection &m_conexao;
};
