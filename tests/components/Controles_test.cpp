#include "AmbienteTeste.h"
#include "components/EvCheckBox.h"
#include "components/EvDateEdit.h"
#include "components/ZOLVComboBoxCheck.h"

#include "data/Exception.h"

#include "FixedClock.h"
#include "usuario/ComoUsuario.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// ---- date edit ----

TEST(EvDateEdit, NormalizaTextos)
{
    const FixedClock hoje(QDate(2026, 3, 31));
    TEvDateEdit e(nullptr, hoje);
    const struct
    {
        const char *texto;
        int over;
        const char *esperado;
    } casos[] = {
        {"1/2/25", 0, "01/02/2025"},     {"1/2/75", 50, "01/02/1975"},    {"1/2/25", 50, "01/02/2025"},
        {"1/2/7", 0, "01/02/2027"},      {"10", 0, "10/00/0000"},         {"15/13/2024", 0, "15/13/2024"},
        {"1.2.2024", 0, "24/00/0000"}, // "." is no separator in a set text (the key turns it into "/")
        {"  /  /    ", 0, "00/00/0000"}, {"123/4567/1", 0, "23/67/2021"},
    };
    for (const auto &c : casos) {
        e.OverCentury = c.over;
        EXPECT_EQ(e.normaliza(QString::fromLatin1(c.texto)).toStdString(), c.esperado) << c.texto;
    }
}

TEST(EvDateEdit, CompletaAoSair)
{
    const struct
    {
        QDate hoje;
        const char *texto;
        const char *esperado;
    } casos[] = {
        {{2026, 3, 10}, "31/02/2024", "29/02/2024"},
        {{2026, 3, 10}, "31/02/2023", "28/02/2023"},
        {{2026, 3, 10}, "15/13/2024", "15/12/2024"},
        {{2026, 3, 10}, "10/00/0000", "10/03/2026"},
        {{2026, 3, 10}, "00/07/2025", "10/07/2025"},
        // Today's day past the typed month's length: the month's last day.
        {{2026, 3, 31}, "00/04/2026", "30/04/2026"},
        {{2026, 1, 29}, "00/02/2023", "28/02/2023"},
        {{2024, 1, 30}, "00/02/2024", "29/02/2024"},
    };
    for (const auto &c : casos) {
        const FixedClock hoje(c.hoje);
        TEvDateEdit e(nullptr, hoje);
        EXPECT_EQ(e.completa(QString::fromLatin1(c.texto)).toStdString(), c.esperado) << c.texto;
    }
}

TEST(EvDateEdit, DateTextDateValueEBranco)
{
    const FixedClock hoje(QDate(2026, 3, 31));
    TEvDateEdit e(nullptr, hoje);
    EXPECT_TRUE(e.DateEmpty());
    EXPECT_EQ(e.DateText(), u"00/00/0000"_s);
    e.setDateText(u"1/2/25"_s);
    EXPECT_EQ(e.Date(), QDate(2025, 2, 1));
    EXPECT_EQ(e.DateText(), u"01/02/2025"_s);
    EXPECT_EQ(e.DateValue(), 45689.0);
    e.setDateText(u"31/02/2024"_s); // impossible: no date
    EXPECT_TRUE(e.DateEmpty());
    e.setDateText(u"00/00/0000"_s);
    EXPECT_TRUE(e.DateEmpty());
    e.setDate(QDate(2024, 12, 25));
    EXPECT_EQ(e.text(), u"25/12/2024"_s);
    e.setDateValue(TEvDateEdit::kSemData);
    EXPECT_TRUE(e.text().isEmpty());
    EXPECT_TRUE(e.inputMask().isEmpty());
    EXPECT_TRUE(e.ehBranco(u"00/00/0000"_s));
    EXPECT_FALSE(e.ehBranco(u"00/01/0000"_s));
}

namespace {

struct TelaData
{
    QWidget janela;
    TEvDateEdit *edit;
    QLineEdit *outro;
    explicit TelaData(const platform::Clock &relogio)
    {
        auto *l = new QVBoxLayout(&janela);
        edit = new TEvDateEdit(&janela, relogio);
        outro = new QLineEdit(&janela);
        l->addWidget(edit);
        l->addWidget(outro);
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }
    void digita(const QString &texto)
    {
        comoUsuario::tecla(edit, Qt::Key_Home);
        comoUsuario::teclas(edit, texto);
    }
    // The other edit clicked. A refused leave keeps the focus in the edit: that is for the
    // caller to check.
    void sai()
    {
        comoUsuario::clica(outro);
        (void)QTest::qWaitFor([&] { return outro->hasFocus(); }, 200);
    }
};

} // namespace

TEST(EvDateEdit, SaidaComDataIncompletaOuImpossivel)
{
    const FixedClock hoje(QDate(2026, 4, 17));
    TelaData t(hoje);
    EXPECT_EQ(t.edit->inputMask(), u"99/99/9999;_"_s);
    t.digita(u"31022023"_s);
    t.sai();
    EXPECT_EQ(t.edit->text(), u"28/02/2023"_s);
    EXPECT_EQ(t.edit->Date(), QDate(2023, 2, 28));
    // Only the day: the current month and year.
    t.edit->setDateValue(TEvDateEdit::kSemData);
    t.digita(u"10"_s);
    t.sai();
    EXPECT_EQ(t.edit->text(), u"10/04/2026"_s);
    // "." types the separator.
    t.edit->setDateValue(TEvDateEdit::kSemData);
    t.digita(u"05."_s);
    EXPECT_TRUE(t.edit->displayText().startsWith(u"05/"_s)) << t.edit->displayText().toStdString();
    // An untouched edit stays blank.
    t.edit->setDateValue(TEvDateEdit::kSemData);
    comoUsuario::clica(t.edit);
    t.sai();
    EXPECT_TRUE(t.edit->DateEmpty());
    EXPECT_EQ(t.edit->DateText(), u"00/00/0000"_s);

    // Without AssumeDefault an impossible date keeps the focus and reports.
    int erros = 0;
    t.edit->AssumeDefault = false;
    t.edit->OnDateError = [&](QObject *) { ++erros; };
    t.digita(u"31022024"_s);
    t.sai();
    EXPECT_EQ(erros, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.edit->hasFocus(); }));
    EXPECT_TRUE(t.edit->DateEmpty());
}

// ---- owner-drawn check box ----

TEST(EvCheckBox, NovoEEstados)
{
    TEvCheckBox c;
    EXPECT_EQ(c.size(), QSize(120, 17));
    EXPECT_FALSE(c.Checked());
    EXPECT_EQ(c.Alignment(), TEvCheckBox::TLeftRight::taRightJustify);
    EXPECT_EQ(c.origemCaixa(), QPoint(0, 2));
    c.resize(120, 18);
    EXPECT_EQ(c.origemCaixa(), QPoint(0, 3));
    QFont grande = c.font();
    grande.setPixelSize(30);
    c.setFont(grande);
    EXPECT_GT(c.height(), 18);
    const int alta = c.height();
    grande.setPixelSize(8);
    c.setFont(grande);
    EXPECT_EQ(c.height(), alta); // never shrinks

    const QList<QPixmap> tres = {QPixmap(16, 16), QPixmap(16, 16), QPixmap(16, 16)};
    c.setGlyphs(&tres);
    EXPECT_EQ(c.IndexChecked(), 0);
    EXPECT_EQ(c.IndexUnchecked(), 1);
    EXPECT_EQ(c.IndexTranslate(), 2);
    c.setIndexChecked(5);
    EXPECT_EQ(c.IndexChecked(), -1);
    c.setGlyphs(nullptr);
    EXPECT_EQ(c.IndexTranslate(), -1);
}

TEST(EvCheckBox, MouseETecladoComEstadoPressionado)
{
    QWidget janela;
    auto *c = new TEvCheckBox(&janela);
    c->setCaption(u"Mostrar &Fichas"_s);
    c->setChecked(true);
    int cliques = 0;
    c->OnClick = [&](QObject *) { ++cliques; };
    ASSERT_TRUE(comoUsuario::ativa(janela));
    // The button held down: a press, the picture, then the release, each where a user's
    // hand can get.
    const QPoint naCaixa(5, 8);
    ASSERT_TRUE(comoUsuario::segura(c, naCaixa));
    EXPECT_EQ(c->estado(), TEvCheckBox::Pressionado);
    const QImage pressionado = c->grab().toImage();
    // Pressed: button-face fill, grey tick.
    const QPoint o = c->origemCaixa() + QPoint(1, 1);
    EXPECT_EQ(pressionado.pixelColor(o + QPoint(1, 1)), c->palette().color(QPalette::Button));
    EXPECT_EQ(pressionado.pixelColor(o + QPoint(4, 7)), QColor(0x80, 0x80, 0x80));
    comoUsuario::solta(c, naCaixa);
    EXPECT_FALSE(c->Checked());
    EXPECT_EQ(cliques, 1);
    EXPECT_EQ(c->estado(), TEvCheckBox::Desmarcado);

    // Space: pressed once while held, toggles on release.
    ASSERT_TRUE(comoUsuario::seguraTecla(c, Qt::Key_Space));
    ASSERT_TRUE(c->hasFocus());
    EXPECT_EQ(c->estado(), TEvCheckBox::Pressionado);
    ASSERT_TRUE(comoUsuario::seguraTecla(c, Qt::Key_Space));
    ASSERT_TRUE(comoUsuario::soltaTecla(c, Qt::Key_Space));
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(cliques, 2);
    const QImage marcado = c->grab().toImage();
    EXPECT_EQ(marcado.pixelColor(o + QPoint(1, 1)), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(marcado.pixelColor(o + QPoint(4, 7)), QColor(Qt::white));

    // Without ShowTranslate the pressed state never shows.
    c->ShowTranslate = false;
    comoUsuario::segura(c, naCaixa);
    EXPECT_EQ(c->estado(), TEvCheckBox::Marcado);
    comoUsuario::solta(c, naCaixa);
    EXPECT_FALSE(c->Checked());
}

namespace {

// A window painted as the report screens paint themselves: a style sheet's background.
void comFundoDasTelas(QWidget &janela, const QSize &tamanho)
{
    janela.setObjectName("janelaCaixa");
    janela.setAttribute(Qt::WA_StyledBackground);
    janela.setStyleSheet(u"#janelaCaixa { background: #ECE9D8; }"_s);
    janela.resize(tamanho);
}

} // namespace

// The box and its caption stand on the parent's own background, whatever paints it (here
// a style sheet, as the report screens colour themselves): no patch of the palette's grey
// around them. A colour of its own fills the control.
TEST(EvCheckBox, PintaOFundoDoPaiSemRemendo)
{
    QWidget janela;
    comFundoDasTelas(janela, QSize(200, 60));
    auto *c = new TEvCheckBox(&janela);
    c->setCaption(u"Mostrar Fichas"_s);
    c->setChecked(true);
    c->move(10, 10);
    auto *propria = new TEvCheckBox(&janela);
    propria->setCaption(u"Destacar"_s);
    propria->setColor(QColor(0xFF, 0xFF, 0xE0));
    propria->move(10, 35);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    EXPECT_TRUE(c->ParentColor());
    EXPECT_FALSE(propria->ParentColor());
    // Unfocused (a focused box has its dotted frame around the caption).
    if (QWidget *f = janela.focusWidget())
        f->clearFocus();
    const QImage foto = janela.grab().toImage();
    foto.save(testsupport::pastaCapturas() + QStringLiteral("/caixa-de-marcar-sobre-o-fundo.png"));
    const QColor fundo(0xEC, 0xE9, 0xD8);
    // Beside the box (between it and the caption), under it and at the control's right end.
    for (const QPoint p : {QPoint(14, 1), QPoint(1, 16), QPoint(118, 8)})
        EXPECT_EQ(foto.pixelColor(c->pos() + p), fundo) << p.x() << "," << p.y();
    // The box itself is drawn as before: green fill when checked.
    EXPECT_EQ(foto.pixelColor(c->pos() + c->origemCaixa() + QPoint(2, 2)), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(foto.pixelColor(propria->pos() + QPoint(118, 8)), QColor(0xFF, 0xFF, 0xE0));
    EXPECT_EQ(foto.pixelColor(QPoint(150, 55)), fundo);
}

// Focused from the keyboard, the caption gets a dotted frame around it and nothing else:
// inside the frame the caption stands on the parent's background as it does unfocused
// (no tinted box of the style's focus frame behind it).
TEST(EvCheckBox, FocoEmolduraSemSombrearALegenda)
{
    QWidget janela;
    comFundoDasTelas(janela, QSize(220, 40));
    auto *outro = new QLineEdit(&janela);
    outro->move(10, 20);
    auto *c = new TEvCheckBox(&janela);
    c->setCaption(u"Destacar &Agrupamento"_s);
    c->setChecked(true);
    c->resize(170, 20);
    c->move(4, 0);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    outro->setFocus(Qt::TabFocusReason);
    const QImage semFoco = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
    c->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(c->hasFocus());
    const QImage comFoco = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
    comFoco.save(testsupport::pastaCapturas() + QStringLiteral("/caixa-de-marcar-com-foco.png"));
    // The pixels the focus changes, and the rectangle that holds them.
    QRect moldura;
    QList<QPoint> mudados;
    for (int y = 0; y < comFoco.height(); ++y)
        for (int x = 0; x < comFoco.width(); ++x)
            if (comFoco.pixel(x, y) != semFoco.pixel(x, y)) {
                mudados.append(QPoint(x, y));
                moldura |= QRect(x, y, 1, 1);
            }
    ASSERT_FALSE(mudados.isEmpty()); // a frame shows the focus
    EXPECT_GT(moldura.width(), 100) << "the frame surrounds the whole caption";
    for (const QPoint &p : mudados)
        EXPECT_TRUE(p.x() == moldura.left() || p.x() == moldura.right() || p.y() == moldura.top()
                    || p.y() == moldura.bottom())
            << "changed inside the frame at " << p.x() << "," << p.y();
}

// ---- code-filter edit ----

namespace {

struct Filtro
{
    QWidget janela;
    TZOLVComboBoxCheck *f;
    Filtro(const char *mask, bool adUltNivel)
    {
        f = new TZOLVComboBoxCheck(&janela);
        f->setObjectName("cbCatecEcon");
        f->setEditMask(QString::fromLatin1(mask));
        f->TableName = u"A"_s;
        f->FieldName = u"CATEC"_s;
        f->Parentheses = true;
        f->AdUltNivel = adUltNivel;
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }
    // The code typed over the entry and Enter pressed: the entry goes into the list, which
    // opens. A list still open from the last entry is first closed with Escape.
    void digita(const QString &digitos)
    {
        fechaLista();
        comoUsuario::digita(f->edtCodigo, digitos, {}, false);
        comoUsuario::tecla(f->edtCodigo, Qt::Key_Return);
    }
    void fechaLista()
    {
        if (f->cbLista->view()->isVisible())
            comoUsuario::tecla(f->cbLista->view(), Qt::Key_Escape);
        EXPECT_FALSE(f->cbLista->view()->isVisible());
    }
    // An entry of the open list clicked.
    void clicaNaLista(int linha)
    {
        ASSERT_TRUE(f->cbLista->view()->isVisible());
        comoUsuario::clicaCelula(f->cbLista->view(), linha, 0);
    }
    QStringList valores() const
    {
        QStringList r;
        for (const auto &[nome, valor] : f->Filter().parametros)
            r << valor.toString();
        r.sort(); // the terms' order is not significant
        return r;
    }
};

} // namespace

TEST(ZOLVComboBoxCheck, EnterSemCodigoNaoAdiciona)
{
    Filtro t("#.#.##.##.##;1;_", false);
    comoUsuario::tecla(t.f->edtCodigo, Qt::Key_Return);
    EXPECT_TRUE(t.f->IsEmpty());
    EXPECT_TRUE(t.f->Filter().isEmpty());
}

TEST(ZOLVComboBoxCheck, CodigoIncompletoViraLikeComParametro)
{
    Filtro t("#.#.##.##.##;1;_", false);
    int mudancas = 0;
    bool temItens = false;
    t.f->OnChange = [&](QObject *, bool &h) {
        ++mudancas;
        temItens = h;
    };
    t.digita(u"3390"_s);
    EXPECT_EQ(t.f->Items(), QStringList({u"Todos"_s, u"3.3.90.__.__"_s}));
    EXPECT_TRUE(t.f->selecionado(1));
    EXPECT_EQ(TZOLVComboBoxCheck::chave(u"3.3.90.__.__"_s), 3390);
    const auto c = t.f->Filter();
    EXPECT_EQ(c.texto, u" (A.CATEC LIKE CAST(:CATEC_F1 AS VARCHAR(255))) "_s);
    ASSERT_EQ(c.parametros.size(), 1);
    EXPECT_EQ(c.parametros[0].first, u"CATEC_F1"_s);
    EXPECT_EQ(c.parametros[0].second.toString(), u"3.3.90.__.__%"_s);
    EXPECT_EQ(mudancas, 1);
    EXPECT_TRUE(temItens);
}

TEST(ZOLVComboBoxCheck, UltimoNivelAcrescentaOCodigoPai)
{
    Filtro t("#.#.##.##.##;1;_", true);
    t.digita(u"33903901"_s);
    auto c = t.f->Filter();
    EXPECT_EQ(c.texto, u" (A.CATEC = :CATEC_F1 OR A.CATEC = :CATEC_F2) "_s);
    EXPECT_EQ(t.valores(), QStringList({u"3.3.90.39.00"_s, u"3.3.90.39.01"_s}));
    // A parent code itself is stored once.
    Filtro u("#.#.##.##.##;1;_", true);
    u.digita(u"33903900"_s);
    EXPECT_EQ(u.valores(), QStringList({u"3.3.90.39.00"_s}));
    // Without the option, only the code.
    Filtro v("#.#.##.##.##;1;_", false);
    v.digita(u"33903901"_s);
    EXPECT_EQ(v.valores(), QStringList({u"3.3.90.39.01"_s}));
}

TEST(ZOLVComboBoxCheck, ListaTodosDesmarcaEMarcaELimpa)
{
    Filtro t("#.#.##.##.##;1;_", false);
    t.digita(u"3390"_s);
    t.digita(u"31901100"_s);
    EXPECT_EQ(t.f->Items(), QStringList({u"Todos"_s, u"3.3.90.__.__"_s, u"3.1.90.11.00"_s}));
    const QString duas = t.f->Filter().texto;
    EXPECT_TRUE(duas == u" (A.CATEC LIKE CAST(:CATEC_F1 AS VARCHAR(255)) OR A.CATEC = :CATEC_F2) "_s
                || duas == u" (A.CATEC = :CATEC_F1 OR A.CATEC LIKE CAST(:CATEC_F2 AS VARCHAR(255))) "_s)
        << duas.toStdString();
    t.clicaNaLista(0); // "Todos" first clears every tick
    EXPECT_FALSE(t.f->selecionado(1));
    EXPECT_FALSE(t.f->selecionado(2));
    t.f->FieldName = u"CATEC"_s;
    // Nothing ticked: the entry's own text still filters.
    EXPECT_EQ(t.f->Filter().texto, u" (A.CATEC LIKE CAST(:CATEC_F1 AS VARCHAR(255))) "_s);
    EXPECT_EQ(t.valores(), QStringList({u"3.1.90.11.00%"_s}));
    t.clicaNaLista(0);
    EXPECT_TRUE(t.f->selecionado(1));
    EXPECT_EQ(t.valores(), QStringList({u"3.1.90.11.00"_s, u"3.3.90.__.__%"_s}));
    t.clicaNaLista(2); // one entry untick
    EXPECT_EQ(t.valores(), QStringList({u"3.3.90.__.__%"_s}));

    int botao = 0;
    bool temItens = true;
    t.f->OnChange = [&](QObject *, bool &h) { temItens = h; };
    t.f->OnButtonClick = [&](QObject *) { ++botao; };
    t.fechaLista();
    comoUsuario::pressiona(t.f->btnLimpar);
    EXPECT_TRUE(t.f->IsEmpty());
    EXPECT_FALSE(temItens);
    EXPECT_EQ(botao, 1);
    t.f->setText(QString());
    EXPECT_TRUE(t.f->Filter().isEmpty());
}

TEST(ZOLVComboBoxCheck, ProgramadorSemTableNameOuFieldName)
{
    Filtro t("#.#.##.##.##;1;_", false);
    t.f->FieldName.clear();
    try {
        t.f->Filter();
        ADD_FAILURE();
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(), u"Atenção, Programador! Preencher a propriedade FieldName do Componente cbCatecEcon"_s);
    }
    t.f->TableName.clear();
    try {
        t.f->Filter();
        ADD_FAILURE();
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(), u"Atenção, Programador! Preencher a propriedade TableName do Componente cbCatecEcon"_s);
    }
}

TEST(ZOLVComboBoxCheck, MascaraFuncionalEPrograma)
{
    Filtro t("##.###.####.####.####;1;_", false);
    t.f->TableName = u"DESDIS"_s;
    t.f->FieldName = u"CFPRO"_s;
    t.digita(u"12361"_s);
    const auto c = t.f->Filter();
    EXPECT_EQ(c.texto, u" (DESDIS.CFPRO LIKE CAST(:CFPRO_F1 AS VARCHAR(255))) "_s);
    EXPECT_EQ(t.valores(), QStringList({u"12.361.____.____.____%"_s}));
}

// The three controls on one window, for review.
TEST(Controles, FotoDosControles)
{
    const FixedClock hoje(QDate(2026, 4, 30));
    QWidget janela;
    janela.resize(320, 120);
    auto *l = new QVBoxLayout(&janela);
    auto *ficha = new TEvCheckBox(&janela);
    ficha->setCaption(u"Mostrar &Fichas"_s);
    ficha->setChecked(true);
    auto *destaque = new TEvCheckBox(&janela);
    destaque->setCaption(u"Destacar Agrupamento"_s);
    auto *data = new TEvDateEdit(&janela, hoje);
    data->setShowButton(true);
    data->setDate(QDate(2026, 4, 30));
    auto *filtro = new TZOLVComboBoxCheck(&janela);
    filtro->setEditMask(u"#.#.##.##.##;1;_"_s);
    filtro->setMinimumSize(138, 22);
    for (QWidget *w : std::initializer_list<QWidget *>{ficha, destaque, data, filtro})
        l->addWidget(w);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    EXPECT_TRUE(janela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/controles.png")));
    EXPECT_EQ(data->text(), u"30/04/2026"_s);
}
