#include "glossomat/reports/frequency_table_html.h"

#include "glossomat/reports/frequency_rows.h"

QString FrequencyTableHtml(const QString& listText) {
  const QList<FrequencyRow> rows = FrequencyRowsOf(listText);
  QString html;
  html.reserve(listText.size() + rows.size() * 40 + 200);
  // The fragment markers tell the receiving program where the copied part
  // starts and ends, as a copy from a browser gives them.
  html += QStringLiteral(
      "<html><head><meta charset=\"utf-8\"></head><body>\n"
      "<!--StartFragment--><table>\n");
  for (const FrequencyRow& row : rows) {
    html += QStringLiteral("<tr><td>");
    html += row.word.toHtmlEscaped();
    html += QStringLiteral("</td><td>");
    html += row.count;  // digits only: nothing to escape
    html += QStringLiteral("</td></tr>\n");
  }
  html += QStringLiteral("</table><!--EndFragment-->\n</body></html>");
  return html;
}
