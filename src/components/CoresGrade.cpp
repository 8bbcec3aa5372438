#include "components/CoresGrade.h"

#include "data/AppException.h"
#include "data/Exception.h"
#include "data/Mensagem.h"

#include <QAbstractItemView>
#include <QPalette>

namespace components {

QColor corTColor(int cor)
{
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}

QColor corLinha(int recNo)
{
    return corTColor(recNo % 2 == 1 ? kCorLinhaImpar : kCorLinhaPar);
}

void aplicaCorSelecao(QAbstractItemView *grade, int cor)
{
    QPalette p = grade->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::Highlight, corTColor(cor));
        p.setColor(grupo, QPalette::HighlightedText, Qt::black);
    }
    grade->setPalette(p);
}

void executaProtegido(QWidget *origem, const std::function<void()> &rotina)
{
    try {
        rotina();
    } catch (...) {
        if (TfrmAppException *tratador = TfrmAppException::instancia()) {
            tratador->AppException(origem, std::current_exception());
            return;
        }
        try {
            throw;
        } catch (const core::Exception &e) {
            Mensagem(e.message(), mtError);
        } catch (const std::exception &e) {
            Mensagem(QString::fromUtf8(e.what()), mtError);
        }
    }
}

} // namespace components
