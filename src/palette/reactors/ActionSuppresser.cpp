#include "palette/reactors/ActionSuppresser.h"

ActionSuppresser::ActionSuppresser(KvString startCommand, KvString endCommand)
    : m_startCommand(std::move(startCommand)), m_endCommand(std::move(endCommand))
{
}

void ActionSuppresser::commandWillStart(const wchar_t* name)
{
    if (isCommand(name, m_startCommand))
        m_suppressing = true;
}

void ActionSuppresser::commandEnded(const wchar_t* name)
{
    if (isCommand(name, m_endCommand))
        m_suppressing = false;
}

void ActionSuppresser::commandCancelled(const wchar_t* name)
{
    if (isCommand(name, m_startCommand) || isCommand(name, m_endCommand))
        m_suppressing = false;
}

void ActionSuppresser::quitWillStart()
{
    m_suppressing = false;
    detach();
}
