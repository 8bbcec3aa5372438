#pragma once
// What the main data module asks of the window side (Tdm::FECHA_FORM, Tdm::CaptionForm).
// The data module links no widgets: it names the form and the window side acts on it.
// Every form of the project's form base is an IFormularioDm; the main window installs
// itself on the context as its IJanelaPrincipalDm while it exists, for the work screens
// it holds.
class QObject;
class QString;

class IFormularioDm
{
public:
    virtual ~IFormularioDm() = default;
    // Closes the form, as its own close would.
    virtual void fechaPeloDm() = 0;
    // Sets the form's caption.
    virtual void defineTituloPeloDm(const QString &titulo) = 0;
};

class IJanelaPrincipalDm
{
public:
    virtual ~IJanelaPrincipalDm() = default;
    // Closes and frees the form when it is the visible active work screen; false when it
    // is not (the data module then closes the form on its own).
    virtual bool fechaFilhaAtiva(QObject *form) = 0;
};
