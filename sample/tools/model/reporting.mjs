// The Reporting module: view entities over the sales, and a dashboard.
import { act, assoc, attr, decision, end, entity, enumeration, flow, merge, module, other, page, rule, start, w } from './helpers.mjs';

const ANALYST = 'Reporting.Analyst';

// A flow whose captions, values and note hold HTML, as a mail template does: the flow view must
// show all of it as text.
const mailSummary = flow('ACT_Report_MailSummary', 'microflow', { params: [['ReportSettings', 'Reporting.ReportSettings']], roles: [ANALYST], doc: 'Mails the month\'s <b>summary</b> to the analysts.' }, [
  start(),
  act('s2', 'aggregate-list', 'Sum the <b>revenue</b> of the month', { output: 'Revenue', entities: ['Reporting.SalesPerMonth'], values: { Function: 'Sum', Attribute: 'Revenue' } }),
  decision('d1', 'Revenue < target & > 0?', '$Revenue < 100000 and $Revenue > 0'),
  act('s3', 'create-variable', 'Build the <table> of the summary', { output: 'Body', values: { Type: 'String', Value: `'<img src=x onerror="document.title=\\'hacked\\'"><table><tr><td>' + toString($Revenue) + '</td></tr></table>'` } }),
  act('s4', 'create-variable', 'Build the <i>all well</i> note', { output: 'Body', values: { Type: 'String', Value: "'<p>All well</p>'" } }),
  merge('m1'),
  act('s5', 'send-email', 'Mail <script>alert(1)</script> to the analysts', { values: { To: "'analysts@orderdesk.example'", Body: '$Body' } }),
  end('end'),
], [
  ['start', 's2'], ['s2', 'd1'], ['d1', 's3', { label: '<true>' }], ['d1', 's4', { label: 'false' }], ['s3', 'm1'], ['s4', 'm1'], ['m1', 's5'], ['s5', 'end'],
], [{ text: 'The body is HTML: <br> between the lines, & no <style>.', attachedTo: ['s3'] }]);

export default module('Reporting', 'own', {
  roles: [['Analyst', 'Reads the sales reports.'], ['Auditor', 'Reads the reports for the yearly audit. Not given to any user role yet.']],
  entities: [
    entity('SalesPerMonth', 'view', [attr('Year', 'Integer'), attr('Month', 'Integer'), attr('OrderCount', 'Integer'), attr('Revenue', 'Decimal')], { doc: 'OQL: orders grouped by the month of their order date.', rules: [rule([ANALYST], 'r')] }),
    entity('TopProduct', 'view', [attr('ProductName', 'String'), attr('QuantitySold', 'Integer'), attr('Revenue', 'Decimal')], { rules: [rule([ANALYST], 'r')] }),
    entity('ReportSettings', 'non-persistent', [attr('FromDate', 'DateTime'), attr('ToDate', 'DateTime'), attr('IncludeCancelled', 'Boolean', { default: false })], { rules: [rule([ANALYST], 'crw')] }),
  ],
  associations: [assoc('ReportSettings_Warehouse', 'Reporting.ReportSettings', 'Inventory.Warehouse')],
  enumerations: [enumeration('ReportPeriod', [['Week'], ['Month'], ['Quarter'], ['Year']])],
  flows: [
    flow('DS_SalesPerMonth', 'microflow', { params: [['ReportSettings', 'Reporting.ReportSettings']], returns: 'List of Reporting.SalesPerMonth', roles: [ANALYST] }, [
      start(),
      act('s2', 'retrieve-list', 'Retrieve the months in the period', { output: 'Months', entities: ['Reporting.SalesPerMonth'], values: { 'XPath constraint': '[Year >= year($ReportSettings/FromDate)]' } }),
      act('s3', 'aggregate-list', 'Sum the revenue', { output: 'Revenue', entities: ['Reporting.SalesPerMonth'], values: { List: '$Months', Function: 'Sum', Attribute: 'Revenue' } }),
      end('end', { returnValue: '$Months' }),
    ], [['start', 's2'], ['s2', 's3'], ['s3', 'end']]),
    flow('ACT_Report_Export', 'microflow', { params: [['ReportSettings', 'Reporting.ReportSettings']], roles: [ANALYST] }, [
      start(),
      act('s2', 'generate-document', 'Make the report', { output: 'Report', entities: ['Reporting.SalesPerMonth'], values: { Template: "'SalesReport'", Format: 'PDF' } }),
      act('s3', 'download-file', 'Download the report', { values: { File: '$Report', 'Show in browser': 'No' } }),
      end('end'),
    ], [['start', 's2'], ['s2', 's3'], ['s3', 'end']]),
    mailSummary,
  ],
  pages: [
    page('Dashboard', 'page', { layout: 'Atlas_Core.Atlas_Default', title: 'Sales per month', roles: [ANALYST] }, [
      w('placeholder', 'Main', {}, [
        w('dataview', 'settings', { dataSource: 'new Reporting.ReportSettings' }, [
          w('layoutgrid', 'filters', {}, [
            w('row', 'r1', {}, [
              w('column', 'from', { desktopWidth: '3' }, [w('datepicker', 'fromDate', { label: 'From', attribute: 'FromDate' })]),
              w('column', 'to', { desktopWidth: '3' }, [w('datepicker', 'toDate', { label: 'To', attribute: 'ToDate' })]),
              w('column', 'rest', { desktopWidth: 'AutoFill' }, [w('checkbox', 'cancelled', { label: 'Include cancelled', attribute: 'IncludeCancelled' })]),
              w('column', 'export', { desktopWidth: 'AutoFit' }, [w('actionbutton', 'exportButton', { caption: 'Export', onClick: 'Call microflow Reporting.ACT_Report_Export' }, [], { opens: [{ type: 'microflow', name: 'Reporting.ACT_Report_Export' }] })]),
            ]),
          ]),
          w('columnchart', 'revenueChart', { dataSource: 'microflow Reporting.DS_SalesPerMonth', xAttribute: 'Month', yAttribute: 'Revenue' }, [], { widgetId: 'com.mendix.widget.web.columnchart.ColumnChart', entities: ['Reporting.SalesPerMonth'] }),
          w('linechart', 'ordersChart', { dataSource: 'microflow Reporting.DS_SalesPerMonth', xAttribute: 'Month', yAttribute: 'OrderCount' }, [], { widgetId: 'com.mendix.widget.web.linechart.LineChart', entities: ['Reporting.SalesPerMonth'] }),
        ], { entities: ['Reporting.ReportSettings'] }),
      ]),
    ]),
  ],
  others: [other('ReportingOData', 'odataservice'), other('LegacyDb', 'databaseconnection')],
});
