-- wrk script: GET the statistics of a random account, so every answer comes from the database.
request = function()
  return wrk.format("GET", "//statistics/?account_id=" .. math.random(1, 1000000000))
end
