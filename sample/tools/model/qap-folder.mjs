// The .qap folder of the sample: plans written for Portal stories, and annotations.
export const plans = {
  'S-104.md': `# Submit an order only when it has lines
Related: S-101

The submit flow checks for lines first and tells the user what to do.

## Domain model
- [x] Give [entity:Sales.Order] the status Submitted of [enumeration:Sales.OrderStatus]

## Logic
- [x] Check for lines in [microflow:Sales.ACT_Order_Submit]: [step:Sales.ACT_Order_Submit#d1 "Has order lines?"]
- [x] Say what to do with [step:Sales.ACT_Order_Submit#s3 "Tell the user to add a line"]

## Pages
- [x] Offer Submit only for drafts on [page:Sales.Order_Overview]
`,
  'S-107.md': `# Refunds for cancelled orders
Related: S-101, S-102

## Domain model
- [x] Keep the reason in [entity:Sales.CancelRequest]
- [ ] Add [entity:Sales.Refund] with the amount and the date it was paid back
- [ ] Take the standing discount of the customer's [entity:Category] into account

## Logic
- [ ] Start the refund from [microflow:Sales.ACT_CancelRequest_Confirmm]
- [ ] Read the paid amount where the lines are read: [step:Sales.ACT_Order_Submit#s2 "Retrieve the lines of the order"]
- [ ] Commit the refund together with [step:Sales.ACT_Order_Submit#s9 "Commit the order and its lines"]

## Pages
- [ ] Show the refund on [page:Sales.Order_NewEdit] and in [snippet:Sales.OrderLine_Row]
`,
  'S-112.md': `# Bulk import of products from suppliers
Related: S-106

- [x] Read the supplier feed with [importmapping:Inventory.IMM_Product] and [jsonstructure:Inventory.JSON_Product]
- [ ] Keep the supplier of each [entity:Inventory.Product] through [association:Inventory.Product_Supplier]
- [ ] Run [microflow:Inventory.IVK_ImportProducts] every night, after [microflow:Inventory.SE_NightlyRecount]
`,
  'S-115.md': `# Typo in the cancel dialog

Nothing to plan in the model yet: the text lives in the translation files.
`,
};

export const archivedPlans = {
  'S-98.md': `# Order numbers start at 1000

## Domain model
- [x] Start the auto number of [entity:Sales.Order] at 1000
- [x] Show the number on [page:Sales.Order_Overview]
`,
};

export const annotations = {
  'notes.json': {
    annotations: [
      { id: 'A1', target: { kind: 'entity', name: 'Sales.Payment' }, text: 'No access rules yet: only microflows read payments.', tag: 'FIXME', author: 'mila', created: '2025-05-09T13:20:00Z' },
      { id: 'A2', target: { kind: 'step', name: 'Sales.SUB_Order_CalculateTotal', step: 's10', hint: 'Apply the best discount' }, text: 'Should discounts add up instead of taking the best one?', tag: 'QUESTION', story: 'S-102', author: 'jeroen', created: '2025-05-13T15:02:00Z' },
      { id: 'A3', target: { kind: 'page', name: 'Sales.Order_NewEdit' }, text: 'The second row of the layout grid wraps on tablets.', tag: 'REVIEW', author: 'anouk', created: '2025-05-14T09:41:00Z' },
      { id: 'A4', target: { kind: 'microflow', name: 'Sales.ACT_Invoice_Create' }, text: 'The retry through the task queue is not wired up yet.' },
      { id: 'A5', target: { kind: 'step', name: 'Sales.ACT_Order_Submit', step: 's2', hint: 'Retrieve the lines of the order' }, text: 'Retrieving by association here is fine; the lines are in memory anyway.', author: 'mila', created: '2025-05-10T11:00:00Z' },
    ],
  },
  'S-107.json': {
    annotations: [
      { id: 'A6', target: { kind: 'entity', name: 'Sales.CancelRequest' }, text: 'The refund amount could live here instead of in a new entity.', tag: 'QUESTION', story: 'S-107', author: 'jeroen', created: '2025-05-15T10:05:00Z' },
    ],
  },
};
