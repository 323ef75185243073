/*
 * Builds a VbError and composes, once, the "number (source): description" text that what()
 * returns.
 */
#include "vberror.h"

VbError::VbError(int number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
      m_what(QStringLiteral("%1 (%2): %3").arg(number).arg(m_source, m_description).toStdString())
{
}
